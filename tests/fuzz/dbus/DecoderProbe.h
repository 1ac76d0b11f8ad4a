#pragma once

#include <QDBusVirtualObject>
#include <QList>
#include <QMetaType>

namespace lumeno::fuzzing {

// An object that reads every argument of a call it receives with each of
// our D-Bus types whose signature the argument has, as QtDBus does before it
// hands a reply or a call's argument to a custom type's operator>> (an
// argument with another signature never reaches it). Arguments inside a
// variant are read too, as a property's value is. Answers with an empty
// reply.
class DecoderProbe final : public QDBusVirtualObject {
public:
    explicit DecoderProbe(QList<QMetaType> types);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void decode(const QVariant& argument) const;

    QList<QMetaType> types;
};

} // namespace lumeno::fuzzing
