#pragma once
// The property inspector: rows of a name and a value in two columns with a
// divider between them that the user drags. The control is as high as its
// rows; a scroll area around it does the scrolling. Until the user drags it,
// the divider moves right as far as the longest name needs, so that no name
// is cut.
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
    // The divider's place when the names are short; kept within the margins
    // of the current width.
    void SetDivider(int position);
    // Where the divider must be for the longest name to show whole.
    int NamesWidth() const;
    // The width at which no name and no value is cut.
    int IdealWidth() const;
    // Whether a point lies on the divider within the rows (where a drag starts).
    bool IsOnDivider(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rowsChanged();
    void placeDivider();
    int clampDivider(int position) const;
    int rowsHeight() const { return RowCount() * rowHeight_; }

    QStringList rows_;
    int rowHeight_ = DefaultRowHeight;
    int divider_ = DefaultDivider;
    int baseDivider_ = DefaultDivider;  // as set; divider_ may lie right of it
    bool dividerDragged_ = false;        // the user's place stands
    int updateLock_ = 0;
    bool dragging_ = false;
};
