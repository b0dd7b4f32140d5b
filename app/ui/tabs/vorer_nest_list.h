#pragma once
// The nest list of the Vorer camoudile puzzle: five rows, the nests from
// left to right, which the player reorders by dragging a row within the
// list. The dragged row travels with the mouse one row at a time, and the
// list holds its order as one word (app/model/state_rules/vorer_rules.h). When a drag
// ends the list reports the word, changed or not.

#include <QListWidget>

#include <cstdint>

namespace vt {

class TVNestList final : public QListWidget {
    Q_OBJECT
public:
    explicit TVNestList(QWidget* parent = nullptr);

    std::uint32_t Order() const { return m_order; }
    // Holds the word and shows its rows; a row whose item has no name is left out.
    void ShowOrder(std::uint32_t word);

    // The steps of a drag, at points in the list's viewport: the press
    // remembers the row under the point (none when the point is on no row);
    // each point the drag passes moves the dragged row to the row there;
    // the end reports the order. Mouse events drive them; a drag starts
    // once the pressed mouse has moved the drag distance.
    void PressAt(const QPoint& point);
    void DragOver(const QPoint& point);
    void EndDrag();
    int DraggedRow() const { return m_draggedRow; }

Q_SIGNALS:
    void dragEnded(std::uint32_t order);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RowAt(const QPoint& point) const;

    std::uint32_t m_order = 0;
    int m_draggedRow = -1;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_dragging = false;
};

}  // namespace vt
