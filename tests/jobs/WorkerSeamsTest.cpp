// What the desktop program will stand on: the order of the host calls at the end of a run,
// the page progress the worker reports, and the ended notice of the worker's thread, with
// every host call carried over to the owner's thread the way the window does it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WorkerFixtures.h"
#include "platform/WorkerThread.h"

namespace vexo {

namespace {

const std::string kConverting = "status Converting doc.pdf, please wait a moment...";

struct OrderCase {
    const char* name;
    bool single;
    int openResult;
    std::function<std::vector<std::string>(const Scenario&)> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class HostCallOrder : public ::testing::TestWithParam<OrderCase> {};

// A single-job run shows "Convert Finished." before it opens the folder, then closes the
// dialog; a batch run opens each folder after its file and finishes once.
TEST_P(HostCallOrder, AtTheEndOfARun) {
    Scenario s;
    s.addPdf("doc.pdf", 1);
    s.single = GetParam().single;
    s.options.openResult = GetParam().openResult;
    s.run();
    EXPECT_EQ(s.host.calls, GetParam().expected(s));
}

const OrderCase kOrderCases[] = {
    {"SingleJobOpeningItsFolder", true, 1,
     [](const Scenario& s) {
         return std::vector<std::string>{kConverting, "status Convert Finished.",
                                         "open " + s.dir.file("doc/"), "finish"};
     }},
    {"SingleJobWithoutOpening", true, 0,
     [](const Scenario&) {
         return std::vector<std::string>{kConverting, "status Convert Finished.", "finish"};
     }},
    {"Batch", false, 1,
     [](const Scenario& s) {
         return std::vector<std::string>{kConverting, "open " + s.dir.file("doc/"), "finish"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Worker, HostCallOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rendering counts the pages of the range 1..n, then writing counts them again, whatever
// the range's first page.
TEST(WorkerProgress, RenderingThenWritingForAPageRange) {
    Scenario s;
    s.addPdf("doc.pdf", 7);
    s.jobs.jobs()[0].beginPageText = "4";
    s.jobs.jobs()[0].endPageText = "6";
    s.single = true;
    s.run();
    EXPECT_EQ(s.host.progress,
              (std::vector<std::string>{"rendering 1/3", "rendering 2/3", "rendering 3/3",
                                        "writing 1/3", "writing 2/3", "writing 3/3"}));
}

// An owner thread that runs the calls posted to it, as the window's event loop does.
class OwnerLoop {
  public:
    // Runs fn on the owner's thread and returns once it has run there.
    void callAndWait(std::function<void()> fn) {
        std::unique_lock lock(mutex_);
        bool done = false;
        tasks_.push_back([&] {
            fn();
            std::lock_guard doneLock(mutex_);
            done = true;
        });
        changed_.notify_all();
        changed_.wait(lock, [&] { return done; });
    }
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
        changed_.notify_all();
    }
    // Runs posted calls until one of them calls close().
    void run() {
        std::unique_lock lock(mutex_);
        while (!closed_) {
            changed_.wait(lock, [&] { return !tasks_.empty(); });
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            changed_.notify_all();
        }
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool closed_ = false;
};

// The window's host: every call carried over to the owner's thread and waited for.
class CarryingHost : public ConversionHost {
  public:
    CarryingHost(OwnerLoop& loop, RecordingHost& target) : loop_(loop), target_(target) {}
    void showStatus(const std::string& t) override {
        carry([&] { target_.showStatus(t); });
    }
    void messageBox(const std::string& t) override {
        carry([&] { target_.messageBox(t); });
    }
    void finish() override {
        carry([&] { target_.finish(); });
    }
    void openFolder(const std::string& p) override {
        carry([&] { target_.openFolder(p); });
    }

    std::vector<std::thread::id> threads;  // where each call was carried out

  private:
    void carry(const std::function<void()>& call) {
        loop_.callAndWait([&] {
            threads.push_back(std::this_thread::get_id());
            call();
        });
    }
    OwnerLoop& loop_;
    RecordingHost& target_;
};

struct EndCase {
    const char* name;
    std::function<void(Scenario&)> arrange;
    int finishes;
};

// However the run ends, the owner learns it from the ended notice, on its own thread after
// the worker's last call, and closes without ever waiting for the worker.
TEST(WorkerThreadNotice, ComesHoweverTheRunEnds) {
    const EndCase cases[] = {
        {"finished", [](Scenario& s) { s.addPdf("doc.pdf", 1); }, 1},
        {"stopped",
         [](Scenario& s) {
             s.addPdf("doc.pdf", 1);
             s.stop.signal();
         },
         0},
        {"ended by the page-range message",
         [](Scenario& s) {
             s.addPdf("doc.pdf", 2);
             s.jobs.jobs()[0].beginPageText = "3";
             s.single = true;
         },
         0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        c.arrange(s);
        OwnerLoop loop;
        CarryingHost host(loop, s.host);
        std::vector<std::string> callsAtNotice;
        WorkerThread worker;
        ASSERT_TRUE(worker.start(
            [&] {
                const WorkerContext context{s.options, s.folders, s.jobs, host, s.stop};
                if (s.single) {
                    ConvertSingleJob(context, 0);
                } else {
                    s.jobs.CollectCheckedJobs();
                    ConvertCheckedJobs(context);
                }
            },
            [&] {
                loop.post([&] {
                    callsAtNotice = s.host.calls;
                    loop.close();
                });
            }));
        loop.run();
        EXPECT_TRUE(worker.hasEnded());
        worker.join();  // returns at once: the thread has ended
        EXPECT_EQ(s.host.finishes, c.finishes);
        EXPECT_EQ(callsAtNotice, s.host.calls);
        for (std::thread::id id : host.threads) EXPECT_EQ(id, std::this_thread::get_id());
    }
}

}  // namespace

}  // namespace vexo
