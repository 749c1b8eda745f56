#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvelon::rfa {

// Work on a few worker threads, results taken in the order of submission by the calling
// thread, which also does all reading and writing. A ring of jobs bounds the memory:
// when it is full, the oldest job is handed to emit before a new one starts.
template <typename Job>
class OrderedPipeline {
public:
    OrderedPipeline(unsigned threads, std::function<void(Job&)> work, std::size_t jobsPerThread = 16)
        : m_work(std::move(work)), m_ring(std::size_t(threads) * jobsPerThread)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { run(); });
    }

    ~OrderedPipeline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& worker : m_workers)
            worker.join();
    }

    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // The next job to fill, then to hand to submit().
    template <typename Emit>
    Job& next(Emit&& emit)
    {
        if (m_produced - m_emitted == m_ring.size())
            emitOldest(emit);
        Slot& slot = m_ring[m_produced++ % m_ring.size()];
        slot.done = false;
        slot.error = nullptr;
        return slot.job;
    }

    // Queues the job from next(); one without work goes straight to emit in its turn.
    void submit(bool needsWork = true)
    {
        Slot& slot = m_ring[(m_produced - 1) % m_ring.size()];
        {
            std::lock_guard lock(m_mutex);
            if (needsWork)
                m_queue.push_back(&slot);
            else
                slot.done = true;
        }
        if (needsWork)
            m_wake.notify_one();
    }

    // Hands the oldest job still out to emit, waiting for it; false when none is out.
    template <typename Emit>
    bool emitOne(Emit&& emit)
    {
        if (m_emitted == m_produced)
            return false;
        emitOldest(emit);
        return true;
    }

    template <typename Emit>
    void drain(Emit&& emit)
    {
        while (m_emitted < m_produced)
            emitOldest(emit);
    }

private:
    struct Slot {
        Job job;
        bool done = false;
        std::exception_ptr error;
    };

    template <typename Emit>
    void emitOldest(Emit& emit)
    {
        Slot& slot = m_ring[m_emitted % m_ring.size()];
        {
            // Waiting for the oldest job, this thread does queued work itself: with the
            // processors busy elsewhere, that costs no more than working alone.
            std::unique_lock lock(m_mutex);
            while (!slot.done) {
                if (m_queue.empty()) {
                    m_finished.wait(lock);
                    continue;
                }
                Slot* other = m_queue.front();
                m_queue.pop_front();
                lock.unlock();
                perform(*other);
                lock.lock();
                other->done = true;
            }
        }
        ++m_emitted;
        if (slot.error)
            std::rethrow_exception(slot.error);
        emit(slot.job);
    }

    void perform(Slot& slot)
    {
        try {
            m_work(slot.job);
        } catch (...) {
            slot.error = std::current_exception();
        }
    }

    void run()
    {
        while (true) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                slot = m_queue.front();
                m_queue.pop_front();
            }
            perform(*slot);
            {
                std::lock_guard lock(m_mutex);
                slot->done = true;
            }
            m_finished.notify_one();
        }
    }

    std::function<void(Job&)> m_work;
    std::vector<Slot> m_ring;
    std::size_t m_produced = 0;
    std::size_t m_emitted = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Slot*> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// One thread per processor unless told otherwise.
inline unsigned workerThreads(unsigned wanted)
{
    return wanted ? wanted : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tarvelon::rfa
