#pragma once
// The headings of a printed table: where the table starts, and again at the top of every page that
// the table continues on. A table's title, if it has one, is printed once, with the headings.
#include "gui/printjob.h"

#include <functional>
#include <utility>

namespace pvz {

class TableHeadings {
public:
    // lines: how many lines the headings take. print draws them, the first at the current line,
    // feeding a line before each of the others. title, when given, draws the title line at the
    // current line.
    TableHeadings(PrintJob& job, int lines, std::function<void()> print, std::function<void()> title = {})
        : job_(job), lines_(lines), print_(std::move(print)), title_(std::move(title)) {}

    // The table starts: on a new page when its title, its headings and a first row would not fit
    // on this one (headings never stand alone at the foot of a page), then the title and the
    // headings.
    void start() const {
        const int titleLines = title_ ? 1 : 0;
        if (job_.isOpen() && job_.lineNo() > FirstBodyLine && job_.atFoot(titleLines + lines_ + 1))
            job_.newPage();
        if (title_) {
            job_.lineFeed(1);
            title_();
        }
        job_.lineFeed(1);
        print_();
    }
    // The line feed before a row: when it breaks the page, the headings come first on the new
    // page (where the page holds them and the row).
    void rowFeed() const {
        const int page = job_.pageNo();
        job_.lineFeed(1);
        if (job_.pageNo() == page || job_.atFoot(lines_)) return;
        print_();
        job_.lineFeed(1);
    }

private:
    static constexpr int FirstBodyLine = 6; // where the job leaves a new page
    PrintJob& job_;
    int lines_;
    std::function<void()> print_;
    std::function<void()> title_;
};

} // namespace pvz
