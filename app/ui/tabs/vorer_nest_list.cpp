/*
 * Shows an order word as rows of names and turns mouse drags into row swaps on that word. A press
 * notes the row, moves beyond the drag distance go to DragOver, and the release emits dragEnded.
 * m_order is the truth and the row texts are derived from it.
 */
#include "app/ui/tabs/vorer_nest_list.h"

#include <QApplication>
#include <QMouseEvent>

#include "app/model/state_rules/vorer_rules.h"

namespace vt {

TVNestList::TVNestList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own drag and drop stays off because the mouse handlers below do the dragging.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    ShowOrder(kVorerDefaultNestOrder);
}

void TVNestList::ShowOrder(std::uint32_t word)
{
    clear();
    m_order = word;
    for (int row = 0; row < kVorerNestRows; ++row)
        if (const auto name = VorerNestItemName(VorerNestRowItem(word, row)))
            addItem(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

int TVNestList::RowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void TVNestList::PressAt(const QPoint& point)
{
    m_draggedRow = RowAt(point);
}

void TVNestList::DragOver(const QPoint& point)
{
    const int row = RowAt(point);
    // A drag begun on no row has nothing to carry; a list that shows fewer
    // rows than the word holds (a damaged order) is not reordered.
    if (row < 0 || m_draggedRow < 0 || row == m_draggedRow || count() != kVorerNestRows)
        return;
    m_order = VorerSwapNestRows(m_order, m_draggedRow, row);
    for (int r : {m_draggedRow, row})
        if (const auto name = VorerNestItemName(VorerNestRowItem(m_order, r)))
            item(r)->setText(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
    // The dragged item now sits in `row`, so the next swap must start there. Dragging A down A B C
    // gives B A C, then B C A; a mouse that jumps from the first row straight to the third swaps
    // those two and gives C B A.
    m_draggedRow = row;
    setCurrentRow(row);
}

void TVNestList::EndDrag()
{
    Q_EMIT dragEnded(m_order);
}

void TVNestList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = event->position().toPoint();
    PressAt(m_pressPoint);
}

void TVNestList::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Once a drag has begun, coming back near the press point no longer stops it.
    if (!m_dragging && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    DragOver(point);
}

void TVNestList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        EndDrag();
    }
}

}  // namespace vt
