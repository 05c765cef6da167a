/*
 * Runs coroutines on behalf of components and resumes them when their waits end. A co_await
 * records on the shared RoutineTask what is awaited and which coroutine is innermost, the leaf;
 * RunFramePhase and RunEndOfFramePhase later resume that leaf. Awaiting another routine hands
 * control to the child, whose end hands it back to the parent. Stopped or finished tasks are only
 * marked, and Collect frees them once depth_ shows that nothing is running.
 */
#include "engine/scene/Routine.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameTime.h"

#include <algorithm>
#include <cassert>

namespace sb {

namespace {
// A wait of zero still lasts until the next frame; within a frame, time compares with a small
// tolerance so that six 1/60 s frames make a 0.1 s wait.
constexpr double TimeTolerance = 1e-6;

// Records a new wait. waitFrame keeps RunFramePhase from ending it in the frame it began, and the
// raised waitSerial tells a running phase that a wait it noted earlier is over.
RoutineTask& Wait(RoutineTask* task, RoutineWait kind) {
    assert(task && "a routine must be started through StartRoutine");
    task->wait = kind;
    task->waitFrame = task->scheduler->Time().FrameCount();
    task->waitSerial++;
    return *task;
}
} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

// A child ends by resuming its parent directly, after making the parent the leaf again. A root has
// no continuation: it marks the task done and returns the no-op handle, which brings control back
// to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    if (p.task)
        p.task->done = true;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    task->leaf = h;
}

// The child joins the parent's task and starts at once, not in a later frame. Until it ends, the
// leaf lies in the child, so a wait inside it holds up the whole chain.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    promise_type& p = child.handle_.promise();
    p.task = task;
    p.continuation = h;
    task->leaf = child.handle_;
    return child.handle_;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    RoutineTask& t = Wait(task, RoutineWait::GAME_TIME);
    // At time 3, a wait of 0.5 is due at 3.5.
    t.wakeAt = t.scheduler->Time().Time() + w.seconds;
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    RoutineTask& t = Wait(task, RoutineWait::UNSCALED_TIME);
    t.wakeAt = t.scheduler->Time().UnscaledTime() + w.seconds;
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    Wait(task, RoutineWait::NEXT_FRAME);
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    Wait(task, RoutineWait::END_OF_FRAME);
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    RoutineTask& t = Wait(task, RoutineWait::UNTIL);
    t.until = std::move(w.condition);
    return {task};
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed by their Routine owners in tasks_.
    tasks_.clear();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine)
        return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->scheduler = this;
    task->root = std::move(routine);
    // Linked before the first resume, as the routine's first co_await writes its wait to the task.
    task->root.handle_.promise().task = task.get();
    task->leaf = task->root.handle_;
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    // Runs the routine up to its first wait before Start returns. ref stays valid even if that
    // starts more routines, since tasks_ holds pointers to the tasks.
    Resume(ref);
    // Read before Collect, which may free the task.
    const RoutineId id = ref.id;
    if (ref.done || ref.stopRequested)
        Finish(ref);
    Collect();
    return id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.wait = RoutineWait::NONE;
    task.running = true;
    ++depth_;
    task.leaf.resume();
    --depth_;
    task.running = false;
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Only marked here: the frames and the task go in Collect, once nothing runs. The frame may be
    // the one running now (a routine stopping itself), or a condition of it may be the caller.
    task.done = true;
    // The task may stay listed until a later Collect, so it lets go of its component now.
    task.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->done) {
            t->stopRequested = true;
            Finish(*t);
        }
    Collect();
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done) {
            t->stopRequested = true;
            Finish(*t);
        }
    Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t->id == id && !t->done; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->done; }));
}

void RoutineScheduler::Collect() {
    if (depth_ > 0)
        return; // a routine or a condition is running: it may be one of these
    for (auto& t : tasks_)
        if (t->done && t->root)
            t->root = Routine();
    std::erase_if(tasks_, [](const auto& t) { return t->done; });
}

void RoutineScheduler::RunFramePhase() {
    struct Due {
        RoutineTask* task;
        std::uint64_t serial;
    };
    // Gathered first, because a resumed routine can add to tasks_, which would break a loop over
    // it.
    std::vector<Due> due;
    due.reserve(tasks_.size());
    ++depth_; // conditions may stop or destroy anything, their own routine included
    for (auto& t : tasks_)
        if (!t->done && t->wait != RoutineWait::END_OF_FRAME && t->wait != RoutineWait::NONE)
            due.push_back({t.get(), t->waitSerial});
    const std::int64_t frame = time_.FrameCount();
    for (const Due& d : due) {
        RoutineTask& t = *d.task;
        // Skips tasks stopped earlier in this pass, waits that have been replaced, and waits begun
        // this frame: one begun in frame 10 is first looked at in frame 11.
        if (t.done || t.waitSerial != d.serial || t.waitFrame >= frame)
            continue;
        bool ready = false;
        switch (t.wait) {
        case RoutineWait::GAME_TIME:
            ready = time_.Time() + TimeTolerance >= t.wakeAt;
            break;
        case RoutineWait::UNSCALED_TIME:
            ready = time_.UnscaledTime() + TimeTolerance >= t.wakeAt;
            break;
        case RoutineWait::NEXT_FRAME:
            ready = true;
            break;
        case RoutineWait::UNTIL:
            ready = !t.until || t.until();
            break;
        default:
            break;
        }
        // done is tested again because the condition just called may have stopped this very
        // routine.
        if (!ready || t.done)
            continue;
        Resume(t);
        if (t.done || t.stopRequested)
            Finish(t);
    }
    --depth_;
    Collect();
}

void RoutineScheduler::RunEndOfFramePhase() {
    // There is no frame check here, so a wait begun earlier in the same frame ends in it. A
    // routine that awaits EndOfFrame again while this runs is not noted a second time and waits
    // for the next call.
    std::vector<std::pair<RoutineTask*, std::uint64_t>> due;
    for (auto& t : tasks_)
        if (!t->done && t->wait == RoutineWait::END_OF_FRAME)
            due.push_back({t.get(), t->waitSerial});
    ++depth_;
    for (auto [task, serial] : due) {
        if (task->done || task->waitSerial != serial)
            continue;
        Resume(*task);
        if (task->done || task->stopRequested)
            Finish(*task);
    }
    --depth_;
    Collect();
}

} // namespace sb
