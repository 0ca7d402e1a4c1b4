// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/remotecommands.h"

namespace memlet {

namespace {

// The object on the bus. A method only queues its command and answers: the slide runs from the
// event loop, so `memlet --toggle` returns at once and a slide never runs inside a bus call.
class CommandObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.memlet.Memlet")
  public:
    // The reference stays valid because the owner holds this object in a `unique_ptr` and so
    // outlives it.
    explicit CommandObject(RemoteCommands& owner) : owner_(owner) {}

  public slots:
    Q_SCRIPTABLE void Toggle() { queue(RemoteCommand::Toggle); }
    Q_SCRIPTABLE void Show() { queue(RemoteCommand::Show); }
    Q_SCRIPTABLE void Hide() { queue(RemoteCommand::Hide); }

  private:
    // The timer has this object as its context, so a command still queued when the object is
    // destroyed is dropped instead of calling into a dead owner.
    void queue(RemoteCommand command) {
        QTimer::singleShot(0, this, [this, command] {
            // The handler is looked up when the command runs, not when it arrives: one set after
            // `serve` still gets it, and with none set the command is lost although the caller was
            // told it succeeded.
            if (owner_.onCommand) owner_.onCommand(command);
        });
    }
    RemoteCommands& owner_;
};

// A copy that is there answers within milliseconds; one that does not in this time is hung.
constexpr int kAnswerTimeoutMs = 3000;

}  // namespace

class DBusRemoteCommands final : public RemoteCommands {
  public:
    // Only a copy that took the name gives it back; one that merely sent a command has nothing to
    // undo. This runs before the members are destroyed, so the object is off the bus before it
    // goes.
    ~DBusRemoteCommands() override {
        if (!serving_) return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(ObjectPath));
        bus.unregisterService(QString::fromLatin1(ServiceName));
    }

    bool serve() override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return failed(QStringLiteral("no session bus: ") + bus.lastError().message());
        object_ = std::make_unique<CommandObject>(*this);
        // The object first, so that whoever sees the name finds the methods.
        if (!bus.registerObject(QString::fromLatin1(ObjectPath), object_.get(),
                                QDBusConnection::ExportScriptableSlots))
            return failed(QStringLiteral("the object path is taken"));
        if (!bus.registerService(QString::fromLatin1(ServiceName))) {
            // `serving_` is still false here, so the destructor would not withdraw the object; it
            // has to be done now.
            bus.unregisterObject(QString::fromLatin1(ObjectPath));
            return failed(QStringLiteral("the name ") + QString::fromLatin1(ServiceName) +
                          QStringLiteral(" is held by another copy"));
        }
        serving_ = true;
        failure_.clear();
        return true;
    }

    Delivery send(RemoteCommand command) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            failed(QStringLiteral("no session bus: ") + bus.lastError().message());
            return Delivery::NoBus;
        }
        // These strings must match the slot names of `CommandObject`, which are the method names
        // on the bus. A new command needs a branch here, or it would be sent as "Hide".
        const char* method = command == RemoteCommand::Toggle ? "Toggle"
                             : command == RemoteCommand::Show ? "Show"
                                                              : "Hide";
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(ServiceName), QString::fromLatin1(ObjectPath),
            QString::fromLatin1(Interface), QString::fromLatin1(method));
        // Blocks the calling thread until the answer or the timeout. A timeout comes back as an
        // error message, so a hung copy ends as `Failed` below, not as `NoCopy`.
        const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            failure_.clear();
            return Delivery::Delivered;
        }
        // Both names mean that nobody owns the service: an ordinary outcome, so no failure text is
        // left behind.
        const QString name = reply.errorName();
        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            failure_.clear();
            return Delivery::NoCopy;
        }
        failed(reply.errorMessage().isEmpty() ? name : reply.errorMessage());
        return Delivery::Failed;
    }

    QString lastFailure() const override { return failure_; }

  private:
    // Returns false so that `serve` can record the reason and leave in one statement; `send`
    // ignores the result and returns its own `Delivery`.
    bool failed(const QString& why) {
        failure_ = why;
        return false;
    }
    std::unique_ptr<CommandObject> object_;
    QString failure_;
    bool serving_ = false;
};

std::unique_ptr<RemoteCommands> makeDBusRemoteCommands() {
    return std::make_unique<DBusRemoteCommands>();
}

}  // namespace memlet

#include "dbusremotecommands.moc"
