#pragma once

#include <QString>

namespace plat {

class AXElement;

// Accessibility of other applications: their user interface as a tree of elements with
// attributes and actions, reached from an application's element, the system-wide element or a
// hit test. Every call needs this process to be a trusted accessibility client (`Privacy`); each
// waits for the application at most its handle's messaging time-out. Main thread only.
namespace AX {

// Errors, with the Mac's values.
inline constexpr int success = 0;
inline constexpr int failure = -25200;
inline constexpr int illegalArgument = -25201;
inline constexpr int invalidElement = -25202;
inline constexpr int cannotComplete = -25204; // also: the application did not answer in time
inline constexpr int attributeUnsupported = -25205;
inline constexpr int actionUnsupported = -25206;
inline constexpr int apiDisabled = -25211; // this process is not trusted
inline constexpr int noValue = -25212;

// How long a call waits for an application when its handle sets no time-out of its own.
inline constexpr double defaultTimeout = 6.0;

// The application with this process id (whether it runs is found out by the first call).
AXElement application(qint64 pid);
// The element that stands for the whole system: hit tests over every application.
AXElement systemWide();

// Names used across the tools.
namespace Attribute {
inline const QString role = QStringLiteral("AXRole");
inline const QString subrole = QStringLiteral("AXSubrole");
inline const QString identifier = QStringLiteral("AXIdentifier");
inline const QString title = QStringLiteral("AXTitle");
inline const QString description = QStringLiteral("AXDescription");
inline const QString parent = QStringLiteral("AXParent");
inline const QString children = QStringLiteral("AXChildren");
inline const QString position = QStringLiteral("AXPosition"); // top-left of the element, top-left origin
inline const QString size = QStringLiteral("AXSize");
inline const QString value = QStringLiteral("AXValue");
inline const QString selected = QStringLiteral("AXSelected");
inline const QString focused = QStringLiteral("AXFocused");
inline const QString document = QStringLiteral("AXDocument"); // the URL text of what a window shows
// The window an element lies in; every element below a window answers it.
inline const QString window = QStringLiteral("AXWindow");
inline const QString windows = QStringLiteral("AXWindows");
inline const QString sheets = QStringLiteral("AXSheets");
inline const QString focusedWindow = QStringLiteral("AXFocusedWindow");
inline const QString focusedUIElement = QStringLiteral("AXFocusedUIElement");
inline const QString contents = QStringLiteral("AXContents");
inline const QString rows = QStringLiteral("AXRows");
inline const QString visibleRows = QStringLiteral("AXVisibleRows");
} // namespace Attribute

namespace Role {
inline const QString application = QStringLiteral("AXApplication");
inline const QString menuBar = QStringLiteral("AXMenuBar");
inline const QString menuBarItem = QStringLiteral("AXMenuBarItem");
inline const QString menuExtra = QStringLiteral("AXMenuExtra");
inline const QString button = QStringLiteral("AXButton");
inline const QString window = QStringLiteral("AXWindow");
inline const QString sheet = QStringLiteral("AXSheet");
inline const QString toolbar = QStringLiteral("AXToolbar");
inline const QString splitGroup = QStringLiteral("AXSplitGroup");
inline const QString scrollArea = QStringLiteral("AXScrollArea");
inline const QString browser = QStringLiteral("AXBrowser");
inline const QString outline = QStringLiteral("AXOutline");
inline const QString table = QStringLiteral("AXTable");
inline const QString list = QStringLiteral("AXList");
inline const QString row = QStringLiteral("AXRow");
inline const QString cell = QStringLiteral("AXCell");
inline const QString icon = QStringLiteral("AXIcon");
inline const QString group = QStringLiteral("AXGroup");
inline const QString image = QStringLiteral("AXImage");
inline const QString staticText = QStringLiteral("AXStaticText");
inline const QString textField = QStringLiteral("AXTextField");
} // namespace Role

namespace Subrole {
inline const QString standardWindow = QStringLiteral("AXStandardWindow");
inline const QString floatingWindow = QStringLiteral("AXFloatingWindow");
inline const QString dialog = QStringLiteral("AXDialog");
} // namespace Subrole

namespace Action {
inline const QString press = QStringLiteral("AXPress");
} // namespace Action

} // namespace AX

} // namespace plat
