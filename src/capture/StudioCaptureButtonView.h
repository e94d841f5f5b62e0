#pragma once

#include <QAbstractButton>

// A capture button of the studio's header: its title with its symbol on a capsule (prominent or
// quiet), or while Screen Recording is missing, the locked form: the title behind a lock over
// "Screen Recording", in the locked colour on a rounded tint. It stays enabled in both forms, so a
// press reaches the permission gate.
class StudioCaptureButtonView : public QAbstractButton {
    Q_OBJECT

public:
    StudioCaptureButtonView(const QString& title, const QString& symbol, const QString& help, bool prominent,
                            QWidget* parent = nullptr);

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    bool isProminent() const { return m_prominent; }
    // The symbol drawn before the title: its own, or the lock.
    QString shownSymbol() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double titleSize = 12;
    static constexpr double lineSize = 11;
    static constexpr double padding = 13;
    static constexpr double lockedPadding = 12;
    static constexpr int capsuleHeight = 28;
    static constexpr int lockedHeight = 46;
    static constexpr double lockedRadius = 12;
    static constexpr double lockedWash = 0.075;
    static constexpr double lineSpacing = 3;
    static constexpr double symbolSpacing = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double titleWidth() const;

    QString m_symbol;
    QString m_help;
    bool m_prominent;
    bool m_locked = false;
};
