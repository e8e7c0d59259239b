// The trigger pass: three dragged tools sweeping over S static target
// colliders, one 0.02 s physics step per iteration, against Box2D 2.4 and
// Chipmunk 7 with the same scene as sensors.
//
// Ours: the targets are children of one "patient" object (as in the game),
// every third one turned 30 degrees; each tool carries a Body and a script
// that counts its enters and exits (the stays are delivered too). Box2D, as
// its users lay out static sensors: every target a sensor fixture of one
// static body; and, for comparison, one static body per target. The three
// tools are dynamic bodies (gravity scale 0, or no sensor events fire in 2.4)
// with sensor boxes, counted by a b2ContactListener. Chipmunk: every target a
// sensor polygon on the space's static body, the tools kinematic bodies
// (which hear static shapes without pushing them), counted by the default
// collision handler. All move the tools to the same places each step.
//
//   trigger_<S>/ours             PhysicsSystem::FixedStep
//   trigger_<S>/box2d_one_body   b2World::Step(0.02, 8, 3), targets on one body
//   trigger_<S>/box2d_body_each  the same, one static body per target
//   trigger_<S>/chipmunk         cpSpaceStep(0.02)
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"

#ifdef MEDIVANE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif
#ifdef MEDIVANE_HAVE_CHIPMUNK
#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace {

constexpr int kTools = 3;
constexpr float kToolSize = 80;
constexpr float kFieldW = 1800, kFieldH = 1000;
constexpr int kWarmSteps = 400;
constexpr double kPi = 3.14159265358979323846;

struct Placed {
  float x, y, w, h, degrees;
};

// The targets on a grid over the field, each filling 60 % of its cell.
std::vector<Placed> Targets(int count) {
  const int cols = static_cast<int>(std::ceil(std::sqrt(count * kFieldW / kFieldH)));
  const int rows = (count + cols - 1) / cols;
  const float cw = kFieldW / static_cast<float>(cols), ch = kFieldH / static_cast<float>(rows);
  std::vector<Placed> out;
  for (int i = 0; i < count; ++i) {
    const int c = i % cols, r = i / cols;
    const float x = -kFieldW / 2 + (static_cast<float>(c) + 0.5f) * cw;
    const float y = -kFieldH / 2 + (static_cast<float>(r) + 0.5f) * ch;
    out.push_back({x, y, cw * 0.6f, ch * 0.6f, (i % 3 == 0) ? 30.f : 0.f});
  }
  return out;
}

// Where tool k is at step n: back and forth across the field on its own
// line, at 300 to 500 units a second, with a little wobble.
void ToolAt(int k, long step, float& x, float& y) {
  const float speed = 300.f + 100.f * static_cast<float>(k);
  const float travel = std::fmod(speed * 0.02f * static_cast<float>(step), 2 * kFieldW);
  const float along = travel < kFieldW ? travel : 2 * kFieldW - travel;
  x = -kFieldW / 2 + along;
  y = -300.f + 300.f * static_cast<float>(k) + 40.f * std::sin(static_cast<float>(step) * 0.05f);
}

std::filesystem::path BenchDir() {
  auto d = std::filesystem::temp_directory_path() / "medivane-bench";
  std::filesystem::create_directories(d);
  return d;
}

struct ContactCounter : mv::Behaviour {
  MV_SCRIPT(ContactCounter)
 public:
  long enters = 0, exits = 0, stays = 0;
  void OnTriggerEnter2D(mv::BoxCollider2D&) override { ++enters; }
  void OnTriggerStay2D(mv::BoxCollider2D&) override { ++stays; }
  void OnTriggerExit2D(mv::BoxCollider2D&) override { ++exits; }
};

void BM_Ours(benchmark::State& state, int count) {
  mv::Log::SetPrintLevel(mv::LogLevel::Off);
  mv::EngineConfig cfg;
  cfg.dataDir = BenchDir();
  mv::Engine engine(cfg);
  mv::GameObject* patient = engine.CreateObject("Patient");
  for (const Placed& p : Targets(count)) {
    mv::GameObject* g = patient->CreateChild("Target");
    g->transform.SetLocalPosition({p.x, p.y, 0});
    g->transform.SetLocalRotation(p.degrees);
    g->AddComponent<mv::BoxCollider2D>()->SetSize({p.w, p.h});
  }
  std::vector<mv::GameObject*> tools;
  std::vector<ContactCounter*> counters;
  for (int k = 0; k < kTools; ++k) {
    mv::GameObject* g = engine.CreateObject("Tool");
    g->AddComponent<mv::BoxCollider2D>()->SetSize({kToolSize, kToolSize});
    g->AddComponent<mv::Body>();
    counters.push_back(g->AddComponent<ContactCounter>());
    tools.push_back(g);
  }
  mv::PhysicsSystem& physics = *engine.GetSystem<mv::PhysicsSystem>();
  long step = 0;
  auto stepOnce = [&] {
    for (int k = 0; k < kTools; ++k) {
      float x, y;
      ToolAt(k, step, x, y);
      tools[static_cast<std::size_t>(k)]->transform.SetPosition({x, y, 0});
    }
    physics.FixedStep();
    ++step;
  };
  for (int i = 0; i < kWarmSteps; ++i) stepOnce();
  long enters0 = 0, exits0 = 0;
  for (auto* c : counters) enters0 += c->enters, exits0 += c->exits;
  const auto allocs0 = mv::bench::Allocations();
  for (auto _ : state) stepOnce();
  const double n = static_cast<double>(state.iterations());
  long enters = -enters0, exits = -exits0;
  for (auto* c : counters) enters += c->enters, exits += c->exits;
  state.counters["allocs_per_step"] = static_cast<double>(mv::bench::Allocations() - allocs0) / n;
  state.counters["enters_per_step"] = static_cast<double>(enters) / n;
  state.counters["exits_per_step"] = static_cast<double>(exits) / n;
}

#ifdef MEDIVANE_HAVE_BOX2D
// Box2D works in metres: 100 canvas units to the metre. Its polygons carry
// a skin of b2_polygonRadius around them, so the boxes are made that much
// smaller to touch where ours do.
constexpr float kMetre = 100.f;

void SetBox(b2PolygonShape& box, float w, float h) {
  box.SetAsBox(w / 2 / kMetre - b2_polygonRadius, h / 2 / kMetre - b2_polygonRadius);
}

struct SensorCounter : b2ContactListener {
  long begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

void BM_Box2D(benchmark::State& state, int count, bool oneBody) {
  b2World world(b2Vec2(0, 0));
  SensorCounter listener;
  world.SetContactListener(&listener);
  b2Body* shared = nullptr;
  if (oneBody) {
    b2BodyDef def;
    def.type = b2_staticBody;
    shared = world.CreateBody(&def);
  }
  for (const Placed& p : Targets(count)) {
    const float angle = static_cast<float>(p.degrees * kPi / 180.0);
    b2PolygonShape box;
    b2Body* body = shared;
    if (oneBody) {
      box.SetAsBox(p.w / 2 / kMetre - b2_polygonRadius, p.h / 2 / kMetre - b2_polygonRadius,
                   b2Vec2(p.x / kMetre, p.y / kMetre), angle);
    } else {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(p.x / kMetre, p.y / kMetre);
      def.angle = angle;
      body = world.CreateBody(&def);
      SetBox(box, p.w, p.h);
    }
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    body->CreateFixture(&fd);
  }
  std::vector<b2Body*> tools;
  for (int k = 0; k < kTools; ++k) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.allowSleep = false;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    SetBox(box, kToolSize, kToolSize);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    fd.density = 1;
    body->CreateFixture(&fd);
    tools.push_back(body);
  }
  long step = 0;
  auto stepOnce = [&] {
    for (int k = 0; k < kTools; ++k) {
      float x, y;
      ToolAt(k, step, x, y);
      tools[static_cast<std::size_t>(k)]->SetTransform(b2Vec2(x / kMetre, y / kMetre), 0);
    }
    world.Step(0.02f, 8, 3);
    ++step;
  };
  for (int i = 0; i < kWarmSteps; ++i) stepOnce();
  const long begins0 = listener.begins, ends0 = listener.ends;
  const auto allocs0 = mv::bench::Allocations();
  for (auto _ : state) stepOnce();
  const double n = static_cast<double>(state.iterations());
  // Box2D allocates through b2Alloc (malloc) into its own pools; only
  // operator new is counted here.
  state.counters["allocs_per_step"] = static_cast<double>(mv::bench::Allocations() - allocs0) / n;
  state.counters["enters_per_step"] = static_cast<double>(listener.begins - begins0) / n;
  state.counters["exits_per_step"] = static_cast<double>(listener.ends - ends0) / n;
}
#endif

#ifdef MEDIVANE_HAVE_CHIPMUNK
// Chipmunk works in our own units; its polygons get no rounding radius.
struct ChipmunkCounter {
  long begins = 0, ends = 0;
};

cpShape* AddBox(cpSpace* space, cpBody* body, const Placed& p) {
  const cpFloat hw = p.w / 2, hh = p.h / 2;
  const cpVect verts[4] = {cpv(-hw, -hh), cpv(hw, -hh), cpv(hw, hh), cpv(-hw, hh)};
  const cpTransform t = cpTransformRigid(cpv(p.x, p.y), p.degrees * kPi / 180.0);
  cpShape* shape = cpSpaceAddShape(space, cpPolyShapeNew(body, 4, verts, t, 0.0));
  cpShapeSetSensor(shape, cpTrue);
  return shape;
}

// Debian builds Chipmunk with its debug checks on, and cpSpaceNew then says
// so on stdout, in the middle of the benchmark's JSON: it is sent away.
cpSpace* QuietSpaceNew() {
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 1);
  cpSpace* space = cpSpaceNew();
  std::fflush(stdout);
  if (saved >= 0) dup2(saved, 1);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  return space;
}

void BM_Chipmunk(benchmark::State& state, int count) {
  cpSpace* space = QuietSpaceNew();
  cpSpaceSetGravity(space, cpvzero);
  ChipmunkCounter counter;
  cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
  handler->userData = &counter;
  handler->beginFunc = [](cpArbiter*, cpSpace*, cpDataPointer d) -> cpBool {
    ++static_cast<ChipmunkCounter*>(d)->begins;
    return cpTrue;
  };
  handler->separateFunc = [](cpArbiter*, cpSpace*, cpDataPointer d) { ++static_cast<ChipmunkCounter*>(d)->ends; };
  for (const Placed& p : Targets(count)) AddBox(space, cpSpaceGetStaticBody(space), p);
  std::vector<cpBody*> tools;
  for (int k = 0; k < kTools; ++k) {
    cpBody* body = cpSpaceAddBody(space, cpBodyNewKinematic());
    AddBox(space, body, {0, 0, kToolSize, kToolSize, 0});
    tools.push_back(body);
  }
  long step = 0;
  auto stepOnce = [&] {
    for (int k = 0; k < kTools; ++k) {
      float x, y;
      ToolAt(k, step, x, y);
      cpBodySetPosition(tools[static_cast<std::size_t>(k)], cpv(x, y));
    }
    cpSpaceStep(space, 0.02);
    ++step;
  };
  for (int i = 0; i < kWarmSteps; ++i) stepOnce();
  const long begins0 = counter.begins, ends0 = counter.ends;
  const auto allocs0 = mv::bench::Allocations();
  for (auto _ : state) stepOnce();
  const double n = static_cast<double>(state.iterations());
  // Chipmunk allocates with calloc into its own pools; only operator new is
  // counted here.
  state.counters["allocs_per_step"] = static_cast<double>(mv::bench::Allocations() - allocs0) / n;
  state.counters["enters_per_step"] = static_cast<double>(counter.begins - begins0) / n;
  state.counters["exits_per_step"] = static_cast<double>(counter.ends - ends0) / n;
  cpSpaceFree(space);  // the shapes and bodies are its users' to free; the process ends here anyway
}
#endif

const bool registered = [] {
  for (int count : {50, 100, 400, 2000, 5000}) {
    const std::string base = "trigger_" + std::to_string(count);
    benchmark::RegisterBenchmark((base + "/ours").c_str(), [count](benchmark::State& s) { BM_Ours(s, count); })
        ->Unit(benchmark::kMicrosecond);
#ifdef MEDIVANE_HAVE_BOX2D
    benchmark::RegisterBenchmark((base + "/box2d_one_body").c_str(),
                                 [count](benchmark::State& s) { BM_Box2D(s, count, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/box2d_body_each").c_str(),
                                 [count](benchmark::State& s) { BM_Box2D(s, count, false); })
        ->Unit(benchmark::kMicrosecond);
#endif
#ifdef MEDIVANE_HAVE_CHIPMUNK
    benchmark::RegisterBenchmark((base + "/chipmunk").c_str(), [count](benchmark::State& s) { BM_Chipmunk(s, count); })
        ->Unit(benchmark::kMicrosecond);
#endif
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
