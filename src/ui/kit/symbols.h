// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFuture>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QLabel;

namespace tidemark {

// Draws a named symbol ("trash", "exclamationmark.triangle.fill", a
// catalogue's symbol) from the icons shipped in the resources folder, tinted
// with `colour`, `size` pixels square at the given pixel ratio. Unknown names
// draw the fallback icon; the result is never null.
QPixmap symbolPixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// Draws symbols on a worker thread ahead of their use, so a screen built
// later finds them drawn; symbolPixmap gives the same pixmaps. Finished
// once they are kept (on the window's thread).
QFuture<void> prepareSymbols(const QStringList& names, const QColor& colour, int size, qreal devicePixelRatio = 1.0);

// The same as an icon, for buttons and actions.
QIcon symbolIcon(const QString& name, const QColor& colour, int size = 16);

// Whether the name has an icon of its own (not the fallback).
bool hasSymbol(const QString& name);

// Shows a symbol in a label at the label's own pixel ratio.
void setSymbol(QLabel* label, const QString& name, const QColor& colour, int size);

}  // namespace tidemark
