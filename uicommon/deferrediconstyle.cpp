// SPDX-License-Identifier: MIT
#include "uicommon/deferrediconstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>

namespace corvane {

namespace {

// What a deferred icon is made of, shared by the engine's copies so the
// picture is read once however often the icon is copied.
struct DeferredIcon
{
    // Either may be gone by the time the icon is first shown (QPointer
    // takes no pointer to const; neither is changed through it).
    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    QPointer<QWidget> widget;
    std::optional<QStyleOption> option;
    bool made = false;
    QIcon icon;

    const QIcon &get()
    {
        if (!made) {
            made = true;
            if (style)
                icon = style->standardIcon(which, option ? &*option : nullptr, widget.data());
        }
        return icon;
    }
};

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredIcon> icon) : m_icon(std::move(icon)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return m_icon->get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().availableSizes(mode, state);
    }
    QString iconName() override { return m_icon->get().name(); }
    bool isNull() override { return m_icon->get().isNull(); }
    QString key() const override { return QStringLiteral("corvane.deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(m_icon); }

private:
    std::shared_ptr<DeferredIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle *base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // A plain option (direction, palette, state) is kept as a copy; one of a
    // kind of its own would lose its kind in the copy, so its icon is made
    // at once.
    if (option && option->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    auto icon = std::make_shared<DeferredIcon>();
    if (option)
        icon->option = *option;
    icon->style = baseStyle();
    icon->which = standardIcon;
    icon->widget = const_cast<QWidget *>(widget);
    return QIcon(new DeferredIconEngine(std::move(icon)));
}

void useDeferredIconStyle()
{
    if (qobject_cast<DeferredIconStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}

} // namespace corvane
