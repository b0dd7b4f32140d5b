/*
 * Builds the program's About box: one function returns the notice as a fixed string, and the
 * constructor lays out the emblem, the notice and two buttons by pixel position and connects the
 * buttons. Nothing is loaded or saved here, and the dialog has no state beyond its widgets, which
 * Qt deletes with it because they are its children.
 */
#include "app/ui/dialogs/about_dialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/ui/program_pictures.h"

namespace vt {

// Adjacent string pieces are joined with nothing between them. A piece that breaks off inside a
// sentence therefore has to end with its own space, and a new line appears in the box only where a
// \n is written.
QString AboutNoticeText()
{
    return QStringLiteral(
        "Vantorhune Editor\n"
        "A viewer, player and savegame editor for the game Vidi IV.\n"
        "\n"
        "TERMS OF USE AND DISTRIBUTION\n"
        "This program may be used and passed on free of charge, unchanged and together with this notice. "
        "It may not be sold, nor be passed on as part of a product that is sold. It reads the data of an "
        "installed copy of the game; it contains none of the game's data and does not replace the game.\n"
        "\n"
        "NO WARRANTY\n"
        "This program is provided \"as is\", without warranty of any kind, express or implied, including but "
        "not limited to the warranties of merchantability, fitness for a particular purpose and "
        "noninfringement. In no event shall the authors be liable for any claim, damages or other liability "
        "arising from the use of this program. Keep copies of your savegames before you edit them.\n"
        "\n"
        "FILES THE PROGRAM NEEDS\n"
        "- vantorhune-editor\n"
        "- extras.m4b\n"
        "- an installation of the game Vidi IV, or its DVD\n"
        "\n"
        "BUILT WITH\n"
        "- Qt 6, the cross-platform application framework (LGPL 3), for the windows and dialogs.\n"
        "- Mesa and libepoxy (MIT licence), for drawing through OpenGL.\n"
        "- SDL 2 (zlib licence), for sound output.\n"
        "- Lua 5.1 (MIT licence), for the game's scripts.\n"
        "- libpng (libpng licence), libjpeg-turbo (IJG and BSD licences) and zlib (zlib licence), for "
        "pictures.\n"
        "\n"
        "Lua is copyright (C) 1994-2012 Lua.org, PUC-Rio. Permission is hereby granted, free of charge, to "
        "any person obtaining a copy of this software and associated documentation files (the \"Software\"), "
        "to deal in the Software without restriction, including without limitation the rights to use, copy, "
        "modify, merge, publish, distribute, sublicense, and/or sell copies of the Software, and to permit "
        "persons to whom the Software is furnished to do so, subject to the following conditions: The above "
        "copyright notice and this permission notice shall be included in all copies or substantial "
        "portions of the Software. THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND.\n"
        "\n"
        "This product uses software developed by the Independent JPEG Group.\n");
}

TVAboutDialog::TVAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Vantorhune Editor"));
    // A single border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The coordinates below are worked out for this size. The notice ends at 160 + 367 = 527, and
    // so does OK at 452 + 75, which leaves 10 pixels to the right edge; the buttons end at 215 +
    // 25 = 240, 10 above the bottom.
    setFixedSize(537, 250);

    auto* emblem = new QLabel(this);
    // The emblem is requested at 128 to match the label's 128 x 128 box, since a QLabel does not
    // scale its pixmap unless told to.
    emblem->setPixmap(ProgramEmblem(128));
    emblem->setGeometry(16, 16, 128, 128);

    m_notice = new QPlainTextEdit(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setGeometry(160, 16, 367, 193);
    // Read-only stops the user's typing but not setPlainText, so the text can still be filled in
    // afterwards.
    m_notice->setReadOnly(true);
    m_notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notice->setPlainText(AboutNoticeText());

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setGeometry(452, 215, 75, 25);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_website = new QPushButton(QStringLiteral("&Website"), this);
    m_website->setGeometry(360, 215, 75, 25);
    // Opening the page does not close the dialog; only OK is connected to accept.
    connect(m_website, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProgramWebsite))); });
}

}  // namespace vt
