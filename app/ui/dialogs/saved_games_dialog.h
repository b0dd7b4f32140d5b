#pragma once
// The saved-games dialog: the titles of the saved games in the current
// savegame folder, each with its thumbnail, an edit box for the title, and
// "&OK", "&Cancel" and "&Delete". It shows and drives a TVSavedGamesList,
// which decides what each click does; the dialog only passes the events on
// and shows the list's state afterwards. Made once, shown modally by the game
// flows for "Load game" and "Save game".

#include <QDialog>
#include <QImage>

#include <functional>
#include <string_view>

#include "app/model/savegame/game_flows.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vt {

class TVQtSavedGamesDialog final : public QDialog, public TVSavedGamesDialog {
    Q_OBJECT
public:
    // The list entries' height and the thumbnails' size in them.
    static constexpr int kItemHeight = 13;
    static constexpr QSize ThumbnailSize() { return {23, 13}; }

    explicit TVQtSavedGamesDialog(QWidget* parent = nullptr);

    bool ShowModal(std::string_view caption, TVSavedGamesList& list) override;

    // Runs once the dialog is up, from its own event loop (tests act in it).
    void SetShownHook(std::function<void(TVQtSavedGamesDialog&)> hook) { m_shownHook = std::move(hook); }

    QListWidget* List() const { return m_listBox; }
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* DeleteButton() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Lay(QSize client);
    // The widgets := the list's entries (with their thumbnails) and state.
    void FillEntries();
    void ShowState();
    void EntryChosen(int row);
    void EntryActivated(int row);
    void EditChanged(const QString& text);
    void OkClick();
    void DeleteClick();

    TVSavedGamesList* m_list = nullptr;
    QListWidget* m_listBox = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    // Set while the widgets are set from the list, whose events then pass nothing on.
    bool m_showing = false;
    std::function<void(TVQtSavedGamesDialog&)> m_shownHook;
};

// The thumbnail stored in a savegame's file (the JPEG after the title and the
// save time), decoded; a null image when the file holds none or it cannot be
// read.
QImage ReadSavegameThumbnail(const TVSavegameFolder& folder, std::string_view fileName);

}  // namespace vt
