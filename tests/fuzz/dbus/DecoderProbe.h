#pragma once

#include <QDBusVirtualObject>
#include <QList>
#include <QMetaType>
#include <QVariant>

#include <functional>
#include <vector>

namespace lumeno::fuzzing {

// An object that reads every argument of a call it receives with each of
// our D-Bus types whose signature the argument has, as QtDBus does before it
// hands a reply or a call's argument to a custom type's operator>> (an
// argument with another signature never reaches it). Our decoders that take
// any value and check it themselves get every argument. Values inside a
// variant are read too, as a property's value is, and so are the values of
// an a{sv}, as a portal's results are. Answers with an empty reply.
class DecoderProbe final : public QDBusVirtualObject {
public:
    using ValueDecoder = std::function<void(const QVariant&)>;

    DecoderProbe(QList<QMetaType> types, std::vector<ValueDecoder> decoders);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void decode(const QVariant& argument) const;

    QList<QMetaType> types;
    std::vector<ValueDecoder> decoders;
};

} // namespace lumeno::fuzzing
