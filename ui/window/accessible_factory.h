// The accessible interface of one widget class, installed with Qt once per
// program, however many widgets of the class there are.
#pragma once

#include <QAccessible>
#include <QObject>

template <class TWidget, class TInterface>
void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<TWidget*>(object))
                return new TInterface(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
