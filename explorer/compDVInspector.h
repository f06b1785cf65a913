#pragma once
// The property inspector: rows of a name and a value in two columns with a
// divider between them that the user drags. The control is as high as its
// rows; a scroll area around it does the scrolling.
#include <QStringList>
#include <QWidget>

class TDVInspector : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 16;
    static constexpr int DefaultDivider = 100;
    // The divider keeps this far from either edge.
    static constexpr int DividerMargin = 30;
    // The texts' distance from the cell edges.
    static constexpr int TextInset = 5;

    explicit TDVInspector(QWidget *parent = nullptr);

    // A row is kept as "name=value" and split at the first "=", so a name
    // must not contain one. Returns the new row's index.
    int AddRow(const QString &name, const QString &value);
    void RemoveRow(int index);
    void Clear();
    // Drawing and resizing wait until the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateLock_ > 0; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    QString RowName(int index) const;
    QString RowValue(int index) const;
    const QStringList &Rows() const { return rows_; }

    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);
    int Divider() const { return divider_; }
    // Moves the divider, kept within the margins of the current width.
    void SetDivider(int position);
    // Whether a point lies on the divider within the rows (where a drag starts).
    bool IsOnDivider(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rowsChanged();
    int clampDivider(int position) const;
    int rowsHeight() const { return RowCount() * rowHeight_; }

    QStringList rows_;
    int rowHeight_ = DefaultRowHeight;
    int divider_ = DefaultDivider;
    int updateLock_ = 0;
    bool dragging_ = false;
};
