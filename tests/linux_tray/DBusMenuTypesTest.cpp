// The menu's D-Bus types as a host reads them off the bus. Only the outer
// signature of a layout is checked before our operator>> runs; what each
// child variant holds is up to the peer that sent it.
#include "platform/linux/tray/DBusMenuTypes.h"
#include "PrivateBus.h"
#include "WaitUntil.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace lumeno;
using platform::MenuItemProperties;
using platform::MenuItemRemovedProperties;
using platform::MenuLayoutNode;

// A layout as a careless or hostile menu may send it: (ia{sv}av) with any
// values in the children's variants.
struct AnyLayout {
    int id = 0;
    QList<QDBusVariant> children;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AnyLayout& layout)
{
    argument.beginStructure();
    argument << layout.id << QVariantMap();
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QDBusVariant& child : layout.children) {
        argument << child;
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AnyLayout&)
{
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(AnyLayout)

namespace {

// Keeps the last call that reaches it; never answers.
class CallCatcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        caught = message;
        return true;
    }
    std::optional<QDBusMessage> caught;
};

template <typename T>
QDBusVariant variantOf(const T& value)
{
    return QDBusVariant(QVariant::fromValue(value));
}

TEST(DBusMenuTypes, ALayoutKeepsOnlyTheChildrenThatAreLayouts)
{
    platform::registerDBusMenuTypes();
    qDBusRegisterMetaType<AnyLayout>();
    lumeno::testing::PrivateBus bus;
    ASSERT_TRUE(bus.running());
    QDBusConnection host = bus.connect(QStringLiteral("host"));
    QDBusConnection menu = bus.connect(QStringLiteral("menu"));
    CallCatcher catcher;
    ASSERT_TRUE(host.registerVirtualObject(QStringLiteral("/layout"), &catcher));

    MenuLayoutNode grandchild{30, {}, {}};
    MenuLayoutNode nested{3, {{QStringLiteral("label"), QStringLiteral("Nested")}}, {grandchild}};
    const AnyLayout sent{0,
                         {
                             variantOf(MenuLayoutNode{1, {}, {}}),
                             // A struct that starts like a node and ends early.
                             variantOf(MenuItemProperties{10, {}}),
                             // One whose second field is no dictionary.
                             variantOf(MenuItemRemovedProperties{11, {QStringLiteral("label")}}),
                             QDBusVariant(12),
                             QDBusVariant(QStringList{QStringLiteral("13")}),
                             variantOf(MenuLayoutNode{2, {}, {}}),
                             variantOf(nested),
                         }};
    QDBusMessage call = QDBusMessage::createMethodCall(host.baseService(), QStringLiteral("/layout"),
                                                       QStringLiteral("org.example.Host"), QStringLiteral("Layout"));
    call << QVariant::fromValue(sent);
    ASSERT_TRUE(menu.send(call));
    ASSERT_TRUE(lumeno::testing::waitUntil([&] { return catcher.caught.has_value(); }));
    ASSERT_EQ(catcher.caught->signature(), QStringLiteral("(ia{sv}av)"));

    MenuLayoutNode received;
    catcher.caught->arguments().at(0).value<QDBusArgument>() >> received;

    EXPECT_EQ(received.id, 0);
    std::vector<int> ids;
    for (const MenuLayoutNode& child : received.children) {
        ids.push_back(child.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(received.children.size(), 3U);
    const MenuLayoutNode& third = received.children[2];
    EXPECT_EQ(third.properties.value(QStringLiteral("label")).toString(), QStringLiteral("Nested"));
    ASSERT_EQ(third.children.size(), 1U);
    EXPECT_EQ(third.children[0].id, 30);
    host.unregisterObject(QStringLiteral("/layout"));
}

} // namespace
