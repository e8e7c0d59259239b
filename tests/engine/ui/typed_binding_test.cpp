// Buttons and pointer events bound by member pointer: the handler runs with
// its bound arguments, a copy made by Instantiate calls its own script, and a
// handler whose script is gone is skipped with an error instead of a crash.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/event_trigger.h"
#include "engine/ui/button.h"
#include "support/engine_fixture.h"

namespace {

class Counter : public mv::Behaviour {
  MV_SCRIPT(Counter)
 public:
  static void RegisterMethods(mv::MethodTableBuilder<Counter>&) {}
  int presses = 0;
  int lastAmount = 0;
  void Press() { ++presses; }
  void Add(int amount) { lastAmount = amount, presses += amount; }
};

using TypedBindingTest = mvtest::EngineTest;

TEST_F(TypedBindingTest, AClickCallsTheBoundHandlerWithItsArguments) {
  mv::GameObject* g = scene().root().CreateChild("Button");
  auto* counter = g->AddComponent<Counter>();
  auto* button = g->AddComponent<mv::Button>();
  button->Bind(counter, &Counter::Press);
  button->Bind(counter, &Counter::Add, 3);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(counter->presses, 4);
  EXPECT_EQ(counter->lastAmount, 3);
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(counter->presses, 4);
}

TEST_F(TypedBindingTest, AnInstantiatedCopyCallsItsOwnScript) {
  mv::GameObject* original = scene().root().CreateChild("Template");
  auto* counter = original->AddComponent<Counter>();
  original->AddComponent<mv::Button>()->Bind(counter, &Counter::Press);
  mv::GameObject* copy = mv::Instantiate(*original, &scene().root());
  ASSERT_NE(copy, nullptr);
  copy->GetComponent<mv::Button>()->Click();
  EXPECT_EQ(copy->GetComponent<Counter>()->presses, 1);
  EXPECT_EQ(counter->presses, 0);
}

TEST_F(TypedBindingTest, AHandlerWhoseScriptIsGoneIsSkipped) {
  mv::GameObject* target = scene().root().CreateChild("Target");
  auto* counter = target->AddComponent<Counter>();
  mv::GameObject* g = scene().root().CreateChild("Button");
  auto* button = g->AddComponent<mv::Button>();
  button->Bind(counter, &Counter::Press);
  auto* trigger = g->AddComponent<mv::EventTrigger>();
  trigger->Add(mv::PointerEvent::Click, counter, &Counter::Add, 2);
  mv::Destroy(target);
  engine().Step();
  EXPECT_TRUE(button->Click());  // logged, no crash
  EXPECT_TRUE(mv::Log::Contains("the Counter it calls is gone", mv::LogLevel::Error));
  EXPECT_EQ(trigger->entries().size(), 1u);
}

}  // namespace
