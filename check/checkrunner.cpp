/*
 * Checks pages on worker threads while the calling thread hands out the results in target order.
 * Workers claim indices from an atomic counter and store each result in its slot under the mutex.
 * The caller waits for the lowest slot not yet reported, then moves out the unbroken run of filled
 * slots from there.
 */
#include "checkrunner.h"

#include "suggestionmemo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

CheckRunner::CheckRunner(Options options)
    : m_options(options)
{}

void CheckRunner::Run(const std::vector<CheckTarget> &targets, const PageDone &pageDone,
                      const Progress &progress)
{
    SuggestionMemo memo;
    std::vector<std::optional<PageCheck>> done(targets.size());
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t finishedCount = 0;

    const auto work = [&] {
        // fetch_add gives an index to one worker only; with 3 targets, a worker that draws 3 or
        // more stops.
        for (std::size_t index; (index = next.fetch_add(1)) < targets.size();) {
            const CheckTarget &target = targets[index];
            PageCheck check = target.error.empty() ? CheckFile(target.path, m_options.dark, memo)
                                                   : PageCheck{target.path, target.error, {}, {}, {}};
            {
                const std::lock_guard lock(mutex);
                done[index] = std::move(check);
                ++finishedCount;
            }
            finished.notify_one();
        }
    };
    // With no targets the range is 1 to 1, since clamp needs a lower bound no greater than the
    // upper.
    const std::size_t workerCount =
        std::clamp<std::size_t>(m_options.workers, 1, std::max<std::size_t>(targets.size(), 1));
    // Declared after everything the workers refer to: locals are destroyed in reverse, so the
    // threads are joined before the mutex, slots and memo go, even when a callback throws.
    std::vector<std::jthread> workers;
    workers.reserve(workerCount);
    for (std::size_t worker = 0; worker < workerCount; ++worker)
        workers.emplace_back(work);

    std::vector<PageCheck> ready;
    for (std::size_t reported = 0; reported < targets.size();) {
        std::size_t finishedNow = 0;
        {
            std::unique_lock lock(mutex);
            // Woken at least ten times a second, so that progress moves while a large page is read.
            finished.wait_for(lock, std::chrono::milliseconds(100),
                              [&] { return done[reported].has_value(); });
            // With slots 0 and 2 filled, only 0 is taken; 2 waits for 1.
            for (; reported < targets.size() && done[reported]; ++reported) {
                ready.push_back(std::move(*done[reported]));
                done[reported].reset();
            }
            finishedNow = finishedCount;
        }
        // The mutex is free by now, so a slow callback does not keep workers from storing results.
        for (const PageCheck &check : ready)
            pageDone(check);
        ready.clear();
        progress(finishedNow, targets.size());
    }
}
