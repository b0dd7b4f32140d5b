/*
 * Puts a TVSavedGamesList on screen and keeps the widgets in step with it. A user's action goes to
 * the list first, and ShowState then copies the resulting selection, text and button states back
 * to the widgets. Since setting widgets emits the same signals as the user does, m_showing marks
 * the program's own changes and the handlers ignore them. The list is borrowed: m_list points to
 * it only while ShowModal runs.
 */
#include "app/ui/dialogs/saved_games_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include "app/ui/main_window.h"
#include "core/file/stream.h"
#include "render/image/image_jpeg.h"

namespace vt {

namespace {

// The length is passed along because a string view need not end in a zero.
QString ToQt(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQt(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// A QImage made from a pixel pointer only refers to that memory, so copy() is needed for the
// picture to outlive the decoded bitmap. Both four-byte formats are read as RGB32, which ignores
// the fourth byte. Grey with alpha gives a null image.
QImage ToImage(const TVDecodedImage& bitmap)
{
    const auto width = static_cast<int>(bitmap.info.width);
    const auto height = static_cast<int>(bitmap.info.height);
    const auto rowBytes = static_cast<qsizetype>(bitmap.info.RowBytes());
    const auto* pixels = reinterpret_cast<const uchar*>(bitmap.pixels.data());
    switch (bitmap.info.format) {
    case TVImageFormat::Bgr: return QImage(pixels, width, height, rowBytes, QImage::Format_BGR888).copy();
    case TVImageFormat::Single: return QImage(pixels, width, height, rowBytes, QImage::Format_Grayscale8).copy();
    case TVImageFormat::Bgrx:
    case TVImageFormat::Bgra: return QImage(pixels, width, height, rowBytes, QImage::Format_RGB32).copy();
    case TVImageFormat::GreyAlpha: break;
    }
    return {};
}

// The list's entries keep the height of the game's dialog whatever the font.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TVQtSavedGamesDialog::kItemHeight};
    }
};

}  // namespace

// The JPEG bytes and the bitmap are local and end with this call; the image returned holds its own
// pixels.
QImage ReadSavegameThumbnail(const TVSavegameFolder& folder, std::string_view fileName)
{
    const std::vector<std::byte> jpeg = ReadSavegameThumbnailJpeg(folder, fileName);
    if (jpeg.empty())
        return {};
    TVStream stream(jpeg, std::string(fileName) + " thumbnail");
    TVDecodedImage bitmap;
    if (!LoadJpegToBitmap(stream, bitmap))
        return {};
    return ToImage(bitmap);
}

TVQtSavedGamesDialog::TVQtSavedGamesDialog(QWidget* parent) : QDialog(parent)
{
    setFont(ProgramFont());
    setSizeGripEnabled(true);

    m_edit = new QLineEdit(this);
    m_listBox = new QListWidget(this);
    // A view does not take ownership of its delegate, so the list box is made its parent to have
    // it deleted.
    m_listBox->setItemDelegate(new FixedHeightDelegate(m_listBox));
    m_listBox->setUniformItemSizes(true);
    m_listBox->setIconSize(ThumbnailSize());
    m_listBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    setTabOrder(m_edit, m_listBox);
    setTabOrder(m_listBox, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_delete);

    resize(303, 392);
    Lay(QSize(303, 392));

    connect(m_listBox, &QListWidget::currentRowChanged, this, [this](int row) { EntryChosen(row); });
    // Clicking the row that is already current does not emit currentRowChanged, so clicks are
    // connected as well. A click on another row therefore reaches EntryChosen twice with the same
    // row.
    connect(m_listBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EntryChosen(m_listBox->row(item)); });
    connect(m_listBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EntryActivated(m_listBox->row(item)); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { EditChanged(text); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
}

void TVQtSavedGamesDialog::Lay(QSize client)
{
    // The list follows every edge, the edit box the sides and the bottom, the
    // buttons the right and the bottom, as in a 303 x 392 dialog.
    const int w = client.width();
    const int h = client.height();
    // At 303 x 392 the list is 287 x 319 and ends at 327, the edit box starts at 333 and the
    // buttons at 360. The buttons' left edges are 220, 139 and 58, a step of 81: 75 of width and a
    // gap of 6.
    m_listBox->setGeometry(8, 8, w - 16, h - 73);
    m_edit->setGeometry(8, h - 59, w - 16, 21);
    m_ok->setGeometry(w - 83, h - 32, 75, 25);
    m_cancel->setGeometry(w - 164, h - 32, 75, 25);
    m_delete->setGeometry(w - 245, h - 32, 75, 25);
}

void TVQtSavedGamesDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Lay(event->size());
}

void TVQtSavedGamesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer puts the hook off until the event loop runs again, after the show event has
    // been handled. The hook is tested again then because it may have been replaced meanwhile.
    if (m_shownHook)
        QTimer::singleShot(0, this, [this] {
            if (m_shownHook)
                m_shownHook(*this);
        });
}

// m_list must be set before FillEntries reads it, and is cleared at the end so that later events
// find no list and do nothing. The result is true only if the dialog was accepted.
bool TVQtSavedGamesDialog::ShowModal(std::string_view caption, TVSavedGamesList& list)
{
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    m_list = &list;
    FillEntries();
    m_edit->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // What the dialog showed goes with its list (TVSavedGamesList::Close).
    m_showing = true;
    m_listBox->clear();
    m_showing = false;
    m_list = nullptr;
    return ok;
}

// Rows are added in the order of the list's entries, so a row number serves directly as an entry
// index in the handlers. Without a folder the titles appear without pictures. Each fill reads the
// thumbnails from the files again.
void TVQtSavedGamesDialog::FillEntries()
{
    m_showing = true;
    m_listBox->clear();
    if (m_list != nullptr) {
        const TVSavegameFolder* folder = m_list->Folder();
        for (const TVSaveSlotItem& entry : m_list->Entries()) {
            auto* item = new QListWidgetItem(ToQt(entry.title), m_listBox);
            if (folder == nullptr)
                continue;
            // The picture is fitted into 23 x 13 with its proportions kept: 800 x 600 becomes 17 x
            // 13. An entry without a readable thumbnail keeps its title alone.
            const QImage thumbnail = ReadSavegameThumbnail(*folder, entry.fileName);
            if (!thumbnail.isNull())
                item->setIcon(QPixmap::fromImage(
                    thumbnail.scaled(ThumbnailSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    }
    // m_showing is a plain flag, not a count. ShowState sets and clears it for itself, so it is
    // released here first.
    m_showing = false;
    ShowState();
}

void TVQtSavedGamesDialog::ShowState()
{
    if (m_list == nullptr)
        return;
    m_showing = true;
    const std::optional<std::size_t> selection = m_list->Selection();
    // A selection beyond the rows present is shown as no selection.
    if (selection && static_cast<int>(*selection) < m_listBox->count()) {
        m_listBox->setCurrentRow(static_cast<int>(*selection));
    } else {
        m_listBox->setCurrentRow(-1);
        m_listBox->clearSelection();
    }
    const QString text = ToQt(m_list->EditText());
    // The text is set only if it differs, because setText moves the cursor to the end and would
    // disturb typing in the middle of a title.
    if (m_edit->text() != text)
        m_edit->setText(text);
    m_ok->setEnabled(m_list->OkEnabled());
    m_delete->setEnabled(m_list->DeleteEnabled());
    m_showing = false;
}

// Row -1 means no current row and is not an entry, so it is not passed on to the list.
void TVQtSavedGamesDialog::EntryChosen(int row)
{
    if (m_showing || m_list == nullptr || row < 0)
        return;
    m_list->Select(static_cast<std::size_t>(row));
    ShowState();
}

// A double click may complete the dialog at once: the list's Activate decides, and if it returns
// false the dialog stays open and shows the list's new state.
void TVQtSavedGamesDialog::EntryActivated(int row)
{
    if (m_showing || m_list == nullptr || row < 0)
        return;
    if (m_list->Activate(static_cast<std::size_t>(row)))
        accept();
    else
        ShowState();
}

void TVQtSavedGamesDialog::EditChanged(const QString& text)
{
    if (m_showing || m_list == nullptr)
        return;
    m_list->SetEditText(FromQt(text));
    ShowState();
}

// If the list's Ok returns false, the dialog stays open with its widgets as they are.
void TVQtSavedGamesDialog::OkClick()
{
    if (m_list != nullptr && m_list->Ok())
        accept();
}

void TVQtSavedGamesDialog::DeleteClick()
{
    if (m_list == nullptr)
        return;
    // The number of entries tells whether Delete removed something. Only then are the rows
    // rebuilt, with their thumbnails read anew; otherwise updating the state is enough.
    const std::size_t before = m_list->Entries().size();
    m_list->Delete();
    if (m_list->Entries().size() != before)
        FillEntries();
    else
        ShowState();
}

}  // namespace vt
