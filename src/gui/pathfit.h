#pragma once
// A file's path in a place of limited width (a page header, a menu item, a window caption):
// where the whole path does not fit, folders are left out from its middle, each run of them
// shown as one "…", so that the file's own name, and whatever the text goes on with after it,
// always stays readable: "/home/ann/…/Projects/Tiefe Datei.PVZ - Utility Interface System".
#include <QString>

#include <functional>

class QFontMetrics;

namespace pvz {

// The width of a text as it will be drawn, in whatever unit maxWidth is given.
using TextWidth = std::function<int(const QString&)>;

// The text before + path + after, with path shortened until the whole fits maxWidth. Folders
// go first, from the middle out: the root and the first folder are kept as long as they fit,
// then as many of the folders nearest the file as fit, then as many of those after the first
// as the room left holds. Only when "…/" and the file's name do not
// fit by themselves is the middle of the name left out too, keeping its start and its end (the
// extension). before and after are never shortened; when they alone are too wide, the shortest
// form of the path is given.
QString fitPath(const QString& path, int maxWidth, const TextWidth& width, const QString& before = {},
                const QString& after = {});
QString fitPath(const QString& path, int maxWidth, const QFontMetrics& metrics, const QString& before = {},
                const QString& after = {});

} // namespace pvz
