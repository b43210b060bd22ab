#pragma once

// The property pane as the editor tests show it: the default record, on
// screen, active.

#include "PropertiesWnd.h"
#include "SealDefaults.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace vermilion::test {

// `prepare` runs on the pane before it is shown (e.g. to put in test seams).
inline std::unique_ptr<CPropertiesWnd> ShownPane(bool withDefaults = true,
                                                 const std::function<void(CPropertiesWnd&)>& prepare = {})
{
    auto wnd = std::make_unique<CPropertiesWnd>();
    if (withDefaults) {
        SealTemplate record;
        FillDefaultTemplate(record);
        wnd->SetSealTemplate(record);
    }
    if (prepare)
        prepare(*wnd);
    wnd->resize(300, 700);
    wnd->show();
    QApplication::setActiveWindow(wnd.get());
    if (!QTest::qWaitForWindowExposed(wnd.get()))
        qWarning("pane not exposed");
    return wnd;
}

} // namespace vermilion::test
