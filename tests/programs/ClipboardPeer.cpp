// Another program on the desktop's clipboard, for the tests of the app's clipboard bridge:
//   ClipboardPeer copy <text>            offers the text, says "ready", and keeps offering it until
//                                        another program copies or 20 s pass
//   ClipboardPeer copy-concealed <text>  the same, marked as a password manager marks a copy
//   ClipboardPeer paste                  prints the clipboard's text once there is some (10 s at most)

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTextStream out(stdout);

    if (mode == QLatin1String("copy") || mode == QLatin1String("copy-concealed")) {
        auto* data = new QMimeData;
        data->setText(arguments.value(2));
        if (mode == QLatin1String("copy-concealed"))
            data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
        clipboard->setMimeData(data);
        out << "ready" << Qt::endl;
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
            if (!clipboard->ownsClipboard())
                app.quit();
        });
        QTimer::singleShot(20000, &app, &QGuiApplication::quit);
        return app.exec();
    }
    if (mode == QLatin1String("paste")) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            const QString text = clipboard->text();
            if (!text.isEmpty()) {
                out << text << Qt::endl;
                app.quit();
            }
        });
        poll.start(50);
        QTimer::singleShot(10000, &app, [&] { app.exit(1); });
        return app.exec();
    }
    return 2;
}
