#pragma once
// Pauses a widget's repainting for the lifetime of the object.
#include <QWidget>

class TUpdatesPaused {
public:
    explicit TUpdatesPaused(QWidget *widget) : widget_(widget), was_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesPaused() { widget_->setUpdatesEnabled(was_); }
    TUpdatesPaused(const TUpdatesPaused &) = delete;
    TUpdatesPaused &operator=(const TUpdatesPaused &) = delete;

private:
    QWidget *widget_;
    bool was_;
};
