// Another program on the desktop that drags and takes drops, for the shelf panel's tests on a real
// X server (the pointer is moved by xdotool):
//   DragPeer source <path> <x> <y>   a 240 × 160 window at (x, y) whose drag offers the file as
//                                    text/uri-list (a copy), as a file manager does; says "ready"
//                                    once shown and "dragged <copy|none>" when the drag ends,
//                                    and serves the drop's data for 5 s more
//   DragPeer target <x> <y>          a 240 × 160 window at (x, y) that takes drops of files and
//                                    texts; says "ready", then "received-url <url>" for each file
//                                    URL or "received-text <text>", then "dropped"
// Each ends after its drag or drop, or after 20 s.

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

class Source : public QWidget {
public:
    explicit Source(QString path) : m_path(std::move(path)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pressed.isNull() ||
            (event->position().toPoint() - m_pressed).manhattanLength() < QApplication::startDragDistance())
            return;
        m_pressed = {};
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_path)});
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        out() << "dragged " << (action == Qt::CopyAction ? "copy" : "none") << Qt::endl;
        // The drop takes the data after the drag has ended here: it is served a while longer.
        QTimer::singleShot(5000, qApp, &QApplication::quit);
    }

private:
    QString m_path;
    QPoint m_pressed;
};

class Target : public QWidget {
public:
    Target() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* data = event->mimeData();
        if (data->hasUrls()) {
            for (const QUrl& url : data->urls())
                out() << "received-url " << url.toString() << Qt::endl;
        } else {
            out() << "received-text " << data->text() << Qt::endl;
        }
        out() << "dropped " << (event->dropAction() == Qt::CopyAction ? "copy" : "other") << Qt::endl;
        event->acceptProposedAction();
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    std::unique_ptr<QWidget> window;
    int at = 2;
    if (mode == QLatin1String("source")) {
        window = std::make_unique<Source>(arguments.value(2));
        at = 3;
    } else if (mode == QLatin1String("target")) {
        window = std::make_unique<Target>();
    } else {
        return 2;
    }
    window->setWindowTitle(QStringLiteral("Drag peer ") + mode);
    window->setGeometry(arguments.value(at).toInt(), arguments.value(at + 1).toInt(), 240, 160);
    window->show();
    // Ready once the window is on the screen and can be pointed at.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &app, [&] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            ready.stop();
            out() << "ready" << Qt::endl;
        }
    });
    ready.start(20);
    QTimer::singleShot(20000, &app, [&] { app.exit(1); });
    return app.exec();
}
