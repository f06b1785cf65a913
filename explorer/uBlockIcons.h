#pragma once
// The block type icons: one picture per icon position of the block type
// table, drawn in code so that every kind of block (images, palettes,
// scripts, sounds, music, costumes, rooms, containers...) has its own glyph
// and colour. The explorer uses the small ones, the informer the big ones.
#include <QIcon>
#include <QPixmap>
#include <QString>

// Icon positions 0..kBlockIconCount-1 exist; any other gives a null icon.
constexpr int kBlockIconCount = 61;
constexpr int kSmallBlockIconSize = 16;
constexpr int kBigBlockIconSize = 32;

// The icon at a position, drawn at the given edge length (cached).
QPixmap BlockIconPixmap(int imageIndex, int size = kSmallBlockIconSize);
// Small and big pixmap together, for views that pick a size themselves.
QIcon BlockIcon(int imageIndex);
// A short English name of what the icon stands for ("Image", "Palette"...);
// empty outside the icon positions.
QString BlockIconKind(int imageIndex);
