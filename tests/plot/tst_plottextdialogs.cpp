// The text item dialog "Specify Text Characteristics" and the tab dialog "Information for Plot
// n": loading, the size rule, the style boxes, the face list, Cancel, Delete and renaming.
#include "gui/dialogs.h"
#include "plot/plotsamples.h"
#include "plot/tabinfodialog.h"
#include "plot/textitemdialog.h"
#include "plotdialogtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace pvz;
using namespace pvz::plot;

namespace {

// A plot with an X title, a vertical Y title and a legend entry of curve 1.
Plot fixturePlot() {
    // Every test builds its own copy of this plot, so a change made by one test never reaches
    // another.
    Plot p;
    // The single curve is the one the third item's legend value 1 refers to;
    // deleteRemovesTheItemForGood checks that it survives the deletion of a text.
    p.curves.emplace_back();
    p.renumberCurves();
    p.title.assignUtf8("Plot 1");
    for (auto [text, vertical, legend] :
         {std::tuple{"Month", false, 0}, {"Solar", true, 0}, {"Sold", false, 1}}) {
        // All three items get size 16, which the dialog shows in its size box.
        TextItem t = makeTextItem(text, vertical ? TextOrientation::Vertical : TextOrientation::Horizontal,
                                  legend, 1, 16, 1, 0);
        // All three items share this box, so a test can check that OK leaves the place as it was.
        t.box = {100, 100, 160, 116};
        p.texts.push_back(t);
    }
    return p;
}

using test::listEntries;
using test::plotBytes;

} // namespace

class TestPlotTextDialogs : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test slot, so each test starts with Dialogs in test mode and
    // freshly reset.
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    void itShowsTheTextItem() {
        Plot plot = fixturePlot();
        plot.texts[1].colour = 12;
        // Item 1 is "Solar", the vertical title, given colour 12 so the colour list has a number
        // to select.
        TextItemDialog dlg(plot, 1);
        QCOMPARE(dlg.windowTitle(), QString("Specify Text Characteristics"));
        QCOMPARE(dlg.text->text(), QString("Solar"));
        QCOMPARE(dlg.size->text(), QString("16"));
        QCOMPARE(dlg.face->currentText(), QString("Arial"));
        QCOMPARE(listEntries(dlg.face), QStringList({"Arial", "Times New Roman", "Courier New", "Symbol"}));
        QCOMPARE(selectedNumber(dlg.colourList, -1), 12);
        QVERIFY(dlg.vertical->isChecked());
        QVERIFY(dlg.bold->isChecked());
        QVERIFY(!dlg.italic->isChecked());
        QVERIFY(dlg.opaque->isChecked());
        QVERIFY(dlg.framed->isHidden());
    }

    void theSizeIsAWholeNumberFromSixTo99() {
        const struct {
            const char* size;
            bool accepted;
        } cases[] = {{"99", true}, {"6", true}, {"100", false}, {"5", false}, {"12a", false}, {"", false}};
        for (const auto& c : cases) {
            Plot plot = fixturePlot();
            const auto before = plotBytes(plot);
            TextItemDialog dlg(plot, 0);
            // The dialog is shown and made active because the refused cases check keyboard focus,
            // which only an active window holds.
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            dlg.text->setText("Months");
            dlg.size->setText(c.size);
            // The count is read just before OK, so a refusal must raise it by exactly one.
            const int beeps = Dialogs::beeps();
            dlg.okButton->click();
            // A refused size keeps the dialog open; an accepted one closes it.
            QCOMPARE(dlg.isVisible(), !c.accepted);
            if (c.accepted) {
                QCOMPARE(dlg.outcome(), TextItemDialog::Outcome::Changed);
                // The typed text is stored as a number, so "99" becomes texts[0].size 99.
                QCOMPARE(plot.texts[0].size, std::int16_t(std::stoi(c.size)));
                QCOMPARE(plot.texts[0].text.utf8(), std::string("Months"));
            } else {
                QCOMPARE(Dialogs::beeps(), beeps + 1);
                // On a refusal the size box regains focus with its whole text selected, ready to
                // be typed over.
                QVERIFY(dlg.size->hasFocus());
                QCOMPARE(dlg.size->selectedText(), QString(c.size));
                QVERIFY(!dlg.message->text().isEmpty());
                QCOMPARE(plotBytes(plot), before); // nothing stored, not even the text
            }
        }
    }

    void styleBoxesGiveTheStyleWord() {
        Plot plot = fixturePlot();
        {
            TextItemDialog dlg(plot, 0);
            dlg.bold->setChecked(true);
            dlg.italic->setChecked(false);
            dlg.underline->setChecked(true);
            dlg.okButton->click();
        }
        // Bold with underline stores the style word 5.
        QCOMPARE(plot.texts[0].style, std::int16_t(5));
        // A word of 8 is stored directly; the dialog shows it as italic and underlined, and OK
        // writes back 6, the word those boxes give.
        plot.texts[0].style = 8;
        TextItemDialog dlg(plot, 0);
        QVERIFY(!dlg.bold->isChecked());
        QVERIFY(dlg.italic->isChecked());
        QVERIFY(dlg.underline->isChecked());
        dlg.okButton->click();
        QCOMPARE(plot.texts[0].style, std::int16_t(6));
    }

    void everyEntryIsStoredAndThePlaceStays() {
        Plot plot = fixturePlot();
        // Item 2 is the legend entry "Sold", which starts horizontal and opaque.
        TextItemDialog dlg(plot, 2);
        dlg.face->setCurrentIndex(1);
        selectNumber(dlg.colourList, 15);
        dlg.vertical->setChecked(true);
        dlg.opaque->setChecked(false);
        dlg.okButton->click();
        const TextItem& t = plot.texts[2];
        // Face index 1, "Times New Roman", is stored as font 2, so the stored font is the list
        // index plus one.
        QCOMPARE(t.font, std::int16_t(2));
        QCOMPARE(t.colour, std::int16_t(15));
        QCOMPARE(t.orientation, TextOrientation::Vertical);
        QVERIFY(!t.opaque);
        // Neither the legend link nor the box is shown in the dialog, so OK must leave them as
        // they were.
        QCOMPARE(t.legendOf, std::int16_t(1));
        QCOMPARE(t.box, (PlotRect{100, 100, 160, 116}));
    }

    void theTextTakesAtMost80Characters() {
        Plot plot = fixturePlot();
        TextItemDialog dlg(plot, 0);
        dlg.text->clear();
        // Of the 100 typed characters the line edit keeps only 80.
        QTest::keyClicks(dlg.text, QString(100, 'a'));
        QCOMPARE(dlg.text->text().size(), 80);
    }

    void cancelLeavesTheItemExactlyAsItWas() {
        Plot plot = fixturePlot();
        const auto before = plotBytes(plot);
        // The handler works the next dialog that runTextItemDialog opens and returns that dialog's
        // result.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<TextItemDialog&>(d);
            dlg.text->setText("changed");
            dlg.size->setText("500");
            // Size 500 is outside 6 to 99, so the dialog stays open and Cancel still has edits to
            // discard, the new text among them.
            dlg.okButton->click(); // refused
            dlg.cancelButton->click();
            return dlg.result();
        });
        QCOMPARE(runTextItemDialog(nullptr, plot, 1), TextItemDialog::Outcome::Cancelled);
        QCOMPARE(plotBytes(plot), before);
        // The fixture holds three items, indexed 0 to 2.
        QCOMPARE(runTextItemDialog(nullptr, plot, 3), TextItemDialog::Outcome::Cancelled); // no such item
    }

    // OK with the item as it was changes nothing the case keeps; a stored style word 8 becomes 6
    // at OK (what the boxes show), which is a change.
    void okWithoutAChangeLeavesTheItemUnchanged() {
        const struct {
            const char* what;
            int styleWord;
            const char* size;
            TextItemDialog::Outcome outcome;
        } cases[] = {
            {"nothing", 0, nullptr, TextItemDialog::Outcome::Unchanged},
            {"bold and underlined", 5, nullptr, TextItemDialog::Outcome::Unchanged},
            {"the same size typed again", 0, "16", TextItemDialog::Outcome::Unchanged},
            {"another size", 0, "17", TextItemDialog::Outcome::Changed},
            {"the Symbol face word", 8, nullptr, TextItemDialog::Outcome::Changed},
        };
        for (const auto& c : cases) {
            // Each case runs on the horizontal title, the vertical title and the legend entry.
            for (const int item : {0, 1, 2}) {
                Plot plot = fixturePlot();
                // The style word is set before the bytes are taken, so only what OK does
                // afterwards can make a difference.
                plot.texts[static_cast<std::size_t>(item)].style = static_cast<std::int16_t>(c.styleWord);
                const auto before = plotBytes(plot);
                TextItemDialog dlg(plot, item);
                if (c.size) dlg.size->setText(c.size);
                dlg.okButton->click();
                QCOMPARE(dlg.result(), int(QDialog::Accepted));
                QVERIFY2(dlg.outcome() == c.outcome, c.what);
                // The plot's bytes stay the same exactly when the outcome is Unchanged.
                QCOMPARE(plotBytes(plot) == before, c.outcome == TextItemDialog::Outcome::Unchanged);
            }
        }
    }

    void deleteRemovesTheItemForGood() {
        Plot plot = fixturePlot();
        Dialogs::setNextDialogHandler([](QDialog& d) {
            // Delete alone ends the dialog; no OK is needed.
            static_cast<TextItemDialog&>(d).deleteButton->click();
            return d.result();
        });
        QCOMPARE(runTextItemDialog(nullptr, plot, 0), TextItemDialog::Outcome::Deleted);
        // The removed item leaves two, and the later items move down one place.
        QCOMPARE(plot.texts.size(), std::size_t(2));
        QCOMPARE(plot.texts[0].text.utf8(), std::string("Solar"));
        QCOMPARE(plot.texts[1].text.utf8(), std::string("Sold"));
        QCOMPARE(plot.curves.size(), std::size_t(1)); // a legend's curve stays
    }

    // A text emptied in the dialog could never be pointed at again: OK deletes it. Blanks alone
    // show nothing either.
    void anEmptiedTextIsDeleted_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QString("   ");
    }
    void anEmptiedTextIsDeleted() {
        QFETCH(QString, typed);
        Plot plot = fixturePlot();
        // The typed text is captured by value because the handler runs later, once
        // runTextItemDialog opens the dialog.
        Dialogs::setNextDialogHandler([typed](QDialog& d) {
            auto& dlg = static_cast<TextItemDialog&>(d);
            dlg.text->setText(typed);
            dlg.okButton->click();
            return d.result();
        });
        // Item 1, "Solar", is removed instead of being stored with empty or blank text.
        QCOMPARE(runTextItemDialog(nullptr, plot, 1), TextItemDialog::Outcome::Deleted);
        QCOMPARE(plot.texts.size(), std::size_t(2));
        QCOMPARE(plot.texts[0].text.utf8(), std::string("Month"));
        QCOMPARE(plot.texts[1].text.utf8(), std::string("Sold"));
    }

    // The tab dialog takes a title a tab can show and a case file can hold, and says why it
    // refuses one.
    void theTabDialogRefusesTitlesItCannotKeep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("empty") << QString() << QString("The title must not be empty.");
        QTest::newRow("blanks") << QString("  ") << QString("The title must not be empty.");
        // The expected refusal names each character the case file cannot hold once, in order of
        // first appearance, so the second snowman adds nothing.
        QTest::newRow("snowman and arrow")
            << QString::fromUtf8("Roof \u2603 \u2192 \u2603")
            << QString::fromUtf8(
                   "The title cannot hold \u2603\u2192: a case file holds only Windows-1252 characters.");
        // The umlaut and the euro sign are both in Windows-1252, so this title is taken.
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("W\u00e4rme \u20ac") << QString();
    }
    void theTabDialogRefusesTitlesItCannotKeep() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TabInfoDialog dlg(1, "Plot 1");
        dlg.TitleEdit->setText(typed);
        dlg.OkButton->click();
        if (refusal.isEmpty()) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // An accepted title comes back exactly as typed.
            QCOMPARE(dlg.title(), typed);
            return;
        }
        // A refused title leaves the dialog not accepted and shows the reason in the message
        // label.
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(dlg.Message->text(), refusal);
        QVERIFY(!dlg.Message->isHidden());
    }
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPlotTextDialogs)
#include "tst_plottextdialogs.moc"
