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

// Work on worker threads, results handed in the order of submission to emit on a
// writer thread of its own, so that reading, working and writing all overlap; the
// calling thread only fills jobs. The ring of jobs and a budget of bytes bound the
// memory: next() waits while the ring is full or the jobs out hold more than the
// budget. The first failure (of emit, or of a job's work) stops the writer and is
// thrown to the caller by its next call.
template <typename Job>
class WriterPipeline {
public:
    WriterPipeline(unsigned threads, std::function<void(Job&)> work, std::function<void(Job&)> emit,
                   std::size_t jobsPerThread, std::size_t byteBudget)
        : m_work(std::move(work)), m_emit(std::move(emit)), m_ring(std::size_t(threads) * jobsPerThread),
          m_budget(byteBudget)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { runWorker(); });
        m_threads.emplace_back([this] { runWriter(); });
    }

    // Stops at once: jobs not yet emitted are dropped. Returns once no thread runs.
    ~WriterPipeline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_ready.notify_all();
        for (auto& thread : m_threads)
            thread.join();
    }

    WriterPipeline(const WriterPipeline&) = delete;
    WriterPipeline& operator=(const WriterPipeline&) = delete;

    // The next job to fill, then to hand to submit().
    Job& next()
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] {
            return m_error
                || (m_submitted - m_emitted < m_ring.size() && (m_held <= m_budget || m_submitted == m_emitted));
        });
        if (m_error)
            std::rethrow_exception(m_error);
        Slot& slot = m_ring[m_submitted % m_ring.size()];
        slot.done = false;
        slot.error = nullptr;
        return slot.job;
    }

    // Queues the job from next(), which holds bytes of the budget until it is emitted;
    // one without work goes to the writer in its turn.
    void submit(std::size_t bytes, bool needsWork = true)
    {
        {
            std::lock_guard lock(m_mutex);
            Slot& slot = m_ring[m_submitted++ % m_ring.size()];
            slot.bytes = bytes;
            m_held += bytes;
            if (needsWork)
                m_queue.push_back(&slot);
            else
                slot.done = true;
        }
        if (needsWork)
            m_wake.notify_one();
        m_ready.notify_one();
    }

    // Waits until every job submitted so far has been emitted; throws the failure that
    // stopped the writer instead.
    void flush()
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] { return m_error || m_emitted == m_submitted; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    struct Slot {
        Job job;
        std::size_t bytes = 0;
        bool done = false;
        std::exception_ptr error;
    };

    // Takes the first queued job and does its work with the lock released; a failure
    // stays with the job. Returns the job, done.
    Slot& performQueued(std::unique_lock<std::mutex>& lock)
    {
        Slot& slot = *m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        try {
            m_work(slot.job);
        } catch (...) {
            slot.error = std::current_exception();
        }
        lock.lock();
        slot.done = true;
        return slot;
    }

    void runWorker()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            if (&performQueued(lock) == &m_ring[m_emitted % m_ring.size()])
                m_ready.notify_one();
        }
    }

    // The oldest job once it is done, or null when the pipeline stops. Waiting for it,
    // the writer does queued work itself: with the processors busy elsewhere, that
    // costs no more than working alone.
    Slot* oldest(std::unique_lock<std::mutex>& lock)
    {
        while (!m_stop) {
            if (m_emitted < m_submitted) {
                Slot& slot = m_ring[m_emitted % m_ring.size()];
                if (slot.done)
                    return &slot;
                if (!m_queue.empty()) {
                    performQueued(lock);
                    continue;
                }
            }
            m_ready.wait(lock);
        }
        return nullptr;
    }

    void runWriter()
    {
        std::unique_lock lock(m_mutex);
        while (Slot* slot = oldest(lock)) {
            std::exception_ptr error = slot->error;
            lock.unlock();
            if (!error) {
                try {
                    m_emit(slot->job);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            if (error) {
                m_error = error;
                m_space.notify_all();
                return;
            }
            m_held -= slot->bytes;
            ++m_emitted;
            m_space.notify_all();
        }
    }

    std::function<void(Job&)> m_work;
    std::function<void(Job&)> m_emit;
    std::vector<Slot> m_ring;
    std::size_t m_budget;
    std::size_t m_held = 0;       // bytes of the jobs submitted and not yet emitted
    std::size_t m_submitted = 0;  // jobs handed to submit()
    std::size_t m_emitted = 0;    // jobs the writer is done with
    std::mutex m_mutex;
    std::condition_variable m_wake;   // workers: work queued, or stop
    std::condition_variable m_ready;  // writer: a job submitted or done, or stop
    std::condition_variable m_space;  // caller: a job emitted, or a failure
    std::deque<Slot*> m_queue;
    std::exception_ptr m_error;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// One thread per processor unless told otherwise.
inline unsigned workerThreads(unsigned wanted)
{
    return wanted ? wanted : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tarvelon::rfa
