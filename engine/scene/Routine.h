#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace sb {

class Component;
class GameTime;
class RoutineScheduler;
struct RoutineTask;

// Awaitables a routine can wait on.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// A timed routine: a coroutine owned by a component. It runs synchronously up to its first wait,
// and may co_await the awaitables above or another Routine (which then runs to its end first).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;

public:
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    struct WaitAwaiter {
        RoutineTask* task;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept;
        void await_resume() noexcept {}
    };
    struct ChildAwaiter;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineTask* task;
    bool await_ready() noexcept { return !child.handle_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() noexcept {}
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitUntil w);
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{std::move(child), task}; }
};

using RoutineId = std::uint64_t;

enum class RoutineWait { NONE, GAME_TIME, UNSCALED_TIME, NEXT_FRAME, END_OF_FRAME, UNTIL };

struct RoutineTask {
    RoutineId id = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::NONE;
    double wakeAt = 0;
    std::int64_t waitFrame = 0;
    std::uint64_t waitSerial = 0;
    std::function<bool()> until;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// Runs the routines of one scene at the phases of the frame loop.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // After Update: routines waiting on a frame, on time or on a condition.
    void RunFramePhase();
    // After rendering: routines waiting on the end of the frame.
    void RunEndOfFramePhase();

    const GameTime& Time() const { return time_; }

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Collect();

    const GameTime& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

} // namespace sb
