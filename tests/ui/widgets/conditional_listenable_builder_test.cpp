#include "ui/widgets/conditional_listenable_builder.h"

#include "ui/widgets/small_widgets.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMetaMethod>

#include <memory>

namespace quellory {
namespace {

// A switch row serves as the listenable: valueChanged is the notice listened to, interactiveChanged
// is a change of the same object that must not rebuild.
class ConditionalListenableBuilderTest : public ::testing::Test {
protected:
    ConditionalListenableBuilderTest()
        : builder([this] { return level > 2; }, &child, [this](QObject *given) { built.append(given); })
    {
    }

    void notice() { listenable.setValue(!listenable.value()); }

    int level = 0;
    SwitchRowModel listenable;
    QObject child;
    QList<QObject *> built;
    ConditionalListenableBuilder builder;
};

TEST_F(ConditionalListenableBuilderTest, EveryNoticeRebuildsWithTheChildOnlyWhileTheTestHolds)
{
    builder.listen(&listenable, &SwitchRowModel::valueChanged);
    ASSERT_EQ(built, QList<QObject *>{nullptr}); // built at once, the test failing

    // The level at the moment of each notice decides; a notice with an unchanged outcome still
    // rebuilds, handing the same child through.
    const struct {
        int level;
        QObject *expected;
    } steps[] = {{3, &child}, {5, &child}, {1, nullptr}, {1, nullptr}, {4, &child}};
    QList<QObject *> expected{nullptr};
    for (const auto &step : steps) {
        level = step.level;
        notice();
        expected.append(step.expected);
        EXPECT_EQ(built, expected) << "level " << step.level;
        EXPECT_EQ(builder.childShown(), step.expected != nullptr);
    }
    EXPECT_EQ(builder.buildCount(), expected.size());
}

TEST_F(ConditionalListenableBuilderTest, ChangesNobodyAnnouncesAndOtherSignalsRebuildNothing)
{
    builder.listen(&listenable, &SwitchRowModel::valueChanged);
    level = 9;                            // the condition now holds, but the listenable has not told anyone
    listenable.setOnChanged([](bool) {}); // another signal of the same object
    ASSERT_TRUE(listenable.interactive());
    EXPECT_EQ(built, QList<QObject *>{nullptr});
    EXPECT_FALSE(builder.childShown());

    notice();
    EXPECT_EQ(built, (QList<QObject *>{nullptr, &child}));
}

TEST_F(ConditionalListenableBuilderTest, ListeningAnewDropsTheOldListenable)
{
    SwitchRowModel other;
    builder.listen(&listenable, &SwitchRowModel::valueChanged);
    builder.listen(&other, &SwitchRowModel::valueChanged);
    const int builds = builder.buildCount();
    notice();
    EXPECT_EQ(builder.buildCount(), builds);
    other.setValue(true);
    EXPECT_EQ(builder.buildCount(), builds + 1);

    builder.stopListening();
    other.setValue(false);
    EXPECT_EQ(builder.buildCount(), builds + 1);
}

TEST_F(ConditionalListenableBuilderTest, GoneChildOrListenableIsSafe)
{
    auto shortLived = std::make_unique<QObject>();
    auto listenableOfTheMoment = std::make_unique<SwitchRowModel>();
    builder.setChild(shortLived.get());
    builder.listen(listenableOfTheMoment.get(), &SwitchRowModel::valueChanged);
    level = 3;
    shortLived.reset();
    listenableOfTheMoment->setValue(true);
    // The child is gone: the builder gets none rather than a dangling pointer.
    EXPECT_EQ(built.last(), nullptr);
    const int builds = builder.buildCount();
    listenableOfTheMoment.reset();
    builder.rebuild();
    EXPECT_EQ(builder.buildCount(), builds + 1);
}

TEST_F(ConditionalListenableBuilderTest, RunTimeSignalMustBeOneOfTheListenablesSignals)
{
    const QMetaObject *meta = &SwitchRowModel::staticMetaObject;
    const auto methodNamed = [meta](const char *signature) {
        return meta->method(meta->indexOfMethod(QMetaObject::normalizedSignature(signature)));
    };
    QObject stranger;
    const struct {
        const char *name;
        QObject *listenable;
        QMetaMethod method;
        bool listens;
    } cases[] = {
        {"its signal", &listenable, methodNamed("valueChanged()"), true},
        {"a method that is no signal", &listenable, methodNamed("tap()"), false},
        {"a signal of another class", &listenable, QMetaMethod::fromSignal(&QObject::objectNameChanged),
         true},
        {"another object's class", &stranger, methodNamed("valueChanged()"), false},
        {"no method", &listenable, QMetaMethod(), false},
        {"no listenable", nullptr, methodNamed("valueChanged()"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        builder.listen(c.listenable, c.method);
        const int afterListen = builder.buildCount();
        notice();
        listenable.setObjectName(listenable.objectName() + u"x"_qs);
        const int expected = c.listens ? afterListen + 1 : afterListen;
        EXPECT_EQ(builder.buildCount(), expected);
    }
}

} // namespace
} // namespace quellory
