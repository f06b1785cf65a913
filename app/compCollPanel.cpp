/*
 * Builds a title button above a content widget and ties the button's checked state to the
 * visibility of the content. Clicks and calls of SetCollapsed end up in the same code.
 */
#include "compCollPanel.h"

#include <QToolButton>
#include <QVBoxLayout>

TCollPanel::TCollPanel(const QString &title, QWidget *parent) : QWidget(parent)
{
    header_ = new QToolButton(this);
    header_->setText(title);
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setStyleSheet(QStringLiteral("QToolButton { background: #87CEEB; border: none; text-align: left; "
                                          "font-weight: bold; padding: 1px; }"));
    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(12, 4, 4, 4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(content_);
    connect(header_, &QToolButton::toggled, this, [this](bool expanded) { SetCollapsed(!expanded); });
}

// isVisibleTo ignores whether the panel itself is on screen, so an expanded panel in a hidden
// window does not count as collapsed.
bool TCollPanel::Collapsed() const { return !content_->isVisibleTo(this); }

void TCollPanel::SetCollapsed(bool collapsed)
{
    // A change here emits toggled, which calls SetCollapsed again with the same value; that call
    // changes nothing more, so the recursion ends.
    header_->setChecked(!collapsed);
    header_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    content_->setVisible(!collapsed);
}

QString TCollPanel::Title() const { return header_->text(); }
