#include "FilesTest.h"

#include <core/component/IllegalStateException.h>
#include <core/numbers/Date.h>

#include "files/FileCalls.h"

#include <csignal>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace test;
using core::detail::file_calls;

class FileObject : public FilesTest {};

// Puts other calls in the place of the system's for one test.
class InjectedCalls : public FilesTest {
protected:
    ~InjectedCalls() { file_calls = original_; }

    const core::detail::FileCalls original_ = file_calls;
};

TEST_F(FileObject, ModesComeFromExtendedModes) {
    const struct {
        int exMode, mode, truncating;
    } rows[] = {{0x10000, 8, 8},
                {0x20000, 17, 18},
                {0x30000, 24, 26},
                {0x40000, 264, 264},
                {0x50000, 792, 794}};
    for (const auto& row : rows) {
        EXPECT_EQ(core::FileObject::getModeByExMode(row.exMode, false), row.mode);
        EXPECT_EQ(core::FileObject::getModeByExMode(row.exMode, true), row.truncating);
    }
    try {
        core::FileObject::getModeByExMode(0x60000, false);
        FAIL();
    } catch (const core::FileException& exception) {
        EXPECT_EQ(exception.error(), Error::Failure);
        EXPECT_NE(exception.description().find(u"FileObject::getModeByExMode"),
                  exception.description().npos);
    }
}

TEST_F(FileObject, RefusesWhatItsModeDoesNotAllow) {
    const fs::path path = file("a", "contents");
    const auto read = open(path, core::kFileRead | core::kFileShare);
    const auto written = open(path, core::kFileWrite | core::kFileKeep | core::kFileShare);
    char byte = 0;
    const struct {
        const char16_t* text;
        std::function<void()> call;
    } rows[] = {
        {u"FileObject::write", [&] { read->write(&byte, 1); }},
        {u"FileObject::setEOF", [&] { read->setEOF(); }},
        {u"FileObject::flushFileBuffers", [&] { read->flushFileBuffers(); }},
        {u"FileObject::read", [&] { written->read(&byte, 1); }},
    };
    for (const auto& row : rows) {
        try {
            row.call();
            ADD_FAILURE() << core::to_utf8(row.text);
        } catch (const core::FileException& exception) {
            EXPECT_EQ(exception.error(), Error::Failure);
            EXPECT_NE(exception.description().find(row.text), exception.description().npos);
            EXPECT_EQ(exception.url(), read->url());
        }
    }
}

TEST_F(FileObject, ClosesAndOpensAgain) {
    const auto object = open(file("a", "contents"), 264);
    EXPECT_THROW(object->reopen(), core::IllegalStateException);
    object->close();
    object->close();
    char byte = 0;
    EXPECT_EQ(error_of([&] { object->read(&byte, 1); }), Error::FileNotFound);
    EXPECT_EQ(error_of([&] { object->lock(0, 1); }), Error::FileNotFound);
    EXPECT_TRUE(object->modificationDate().empty());
    object->flushFileBuffers();
    object->reopen();
    EXPECT_EQ(read_all(*object), "contents");
}

TEST_F(FileObject, LocksRegions) {
    const fs::path path = file("a", "");
    const auto a = open(path, 792), b = open(path, 792);
    unsigned elapsed = 99;
    EXPECT_TRUE(a->tryLockTimed(0, 0, 1, 1000, &elapsed));
    EXPECT_EQ(elapsed, 0u);
    EXPECT_TRUE(a->tryLock(5, 0));
    a->lock(0, 10);
    EXPECT_EQ(error_of([&] { b->lock(9, 1); }), Error::Lock);
    EXPECT_FALSE(b->tryLock(9, 1));
    EXPECT_FALSE(b->tryLockTimed(9, 1, core::kSharedFileLock, 30, &elapsed));
    EXPECT_GE(elapsed, 30u);
    EXPECT_FALSE(b->tryUnlock(0, 10));
    EXPECT_EQ(error_of([&] { b->tryLock(0x7FFFFFFFFFFFFFFE, 1); }), Error::Failure);

    std::thread releasing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        a->unlock(0, 10);
    });
    EXPECT_TRUE(b->tryLockTimed(9, 1, core::kExclusiveFileLock, 60'000, &elapsed));
    EXPECT_LT(elapsed, 60'000u);
    releasing.join();
}

TEST_F(FileObject, KeepsItsDate) {
    const auto object = open(file("a", "contents"), core::kFileRead);
    object->setModificationDate(core::Date(2024, 2, 29, 12, 30, 59));
    EXPECT_EQ(object->modificationDate(), core::Date(2024, 2, 29, 12, 30, 59));
    EXPECT_EQ(fs::last_write_time(object->path().c_str()),
              std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                  std::chrono::seconds(1'709'209'859)))); // date -u -d '2024-02-29 12:30:59' +%s
}

TEST_F(FileObject, IsMapped) {
    const auto object = open(file("a", ""), 24);
    const auto mapping = object->createMemoryMappedFile();
    EXPECT_EQ(mapping->view().data, nullptr);
    EXPECT_EQ(mapping->view().size, 0u);
    write(*object, "contents");
    EXPECT_EQ(mapping->view().size, 0u);
    mapping->remap();
    const core::FileView view = mapping->view();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(view.data), view.size), "contents");
    object->close();
    EXPECT_EQ(error_of([&] { mapping->remap(); }), Error::FileNotFound);
}

TEST_F(FileObject, CountsTheBytesOfTheThread) {
    const core::ThreadFileCounters before = core::thread_file_counters();
    const auto object = open(file("a", "contents"), 24);
    EXPECT_EQ(read_all(*object), "contents");
    write(*object, "abc");
    EXPECT_EQ(core::thread_file_counters().bytesRead - before.bytesRead, 8u);
    EXPECT_EQ(core::thread_file_counters().bytesWritten - before.bytesWritten, 3u);
}

TEST_F(FileObject, ReportsFullDevices) {
    const auto full = open("/dev/full", 17);
    EXPECT_EQ(error_of([&] { write(*full, "x"); }), Error::DeviceFull);

    // The system cuts the first write short and refuses the second.
    const auto object = open(file("a", ""), 24);
    const auto formerHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit former;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &former), 0);
    const rlimit small = {100, former.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    stdx::ustring text;
    try {
        write(*object, std::string(150, 'x'));
    } catch (const core::FileException& exception) {
        text = exception.description();
    }
    const Error second = error_of([&] { write(*object, "x"); });
    ::setrlimit(RLIMIT_FSIZE, &former);
    std::signal(SIGXFSZ, formerHandler);
    EXPECT_NE(text.find(u"100 of 150"), text.npos) << core::to_utf8(text);
    EXPECT_EQ(second, Error::Access);
}

TEST_F(FileObject, OfADirectoryCannotBeRead) {
    const auto object = open(directory_, core::kFileOpenForRead);
    char byte = 0;
    EXPECT_EQ(error_of([&] { object->read(&byte, 1); }), Error::Access);
}

TEST_F(InjectedCalls, ThatSignalsBreakOffAreMadeAgain) {
    static int interruptions;
    interruptions = 3;
    file_calls.read = [](int fd, void* dst, std::size_t n) -> ssize_t {
        if (interruptions-- > 0) return errno = EINTR, -1;
        return ::read(fd, dst, n);
    };
    file_calls.write = [](int fd, const void* src, std::size_t n) -> ssize_t {
        if (interruptions-- > 0) return errno = EINTR, -1;
        return ::write(fd, src, n);
    };
    const auto object = open(file("a", "contents"), 24);
    EXPECT_EQ(read_all(*object), "contents");
    interruptions = 3;
    write(*object, "+more");
    EXPECT_EQ(contents(directory_ / "a"), "contents+more");
}

TEST_F(InjectedCalls, ThatWriteTooLittleAreNotMadeAgain) {
    static int calls;
    calls = 0;
    file_calls.write = [](int fd, const void* src, std::size_t n) {
        ++calls;
        return ::write(fd, src, std::min<std::size_t>(n, 3));
    };
    const auto object = open(file("a", ""), 24);
    EXPECT_EQ(error_of([&] { write(*object, "abcdef"); }), Error::Failure);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(contents(directory_ / "a"), "abc");
}

TEST_F(InjectedCalls, ThatFailGiveTheSystemsReason) {
    static int error;
    file_calls.read = [](int, void*, std::size_t) -> ssize_t { return errno = error, -1; };
    const auto object = open(file("a", ""), 24);
    const struct {
        std::vector<int> errors;
        Error code;
    } rows[] = {
        {{ENOENT, EBADF}, Error::FileNotFound},
        {{ENOTDIR}, Error::DirNotFound},
        {{EXDEV, ENODEV, ENAMETOOLONG, ENOTUNIQ, ENETUNREACH, ENOBUFS}, Error::BadPath},
        {{EPERM, EACCES, EEXIST, EISDIR, ETXTBSY, EFBIG, EROFS, ECOMM, ENETDOWN}, Error::Access},
        {{ENOLCK, EINPROGRESS}, Error::Lock},
        {{ENOSPC}, Error::DeviceFull},
        {{EIO, EINVAL, ENOMEM, EAGAIN, 0, 9999}, Error::Failure},
    };
    char byte = 0;
    for (const auto& row : rows)
        for (const int number : row.errors) {
            error = number;
            EXPECT_EQ(error_of([&] { object->read(&byte, 1); }), row.code) << number;
        }
}

TEST_F(FileObject, ExceptionsKeepTheirFieldsAndShowNoPassword) {
    const core::URL from(u"http://user:secret@host/a", false),
        to(u"http://me:hidden@host/b", false);
    const core::FileException plain(u"x.cpp", 1, Error::Sharing, from, u"more");
    const core::FileException copied(u"x.cpp", 2, Error::Access,
                                     core::FileException::Transfer::Copy, from, to);
    for (const core::FileException& exception : {plain, copied}) {
        EXPECT_EQ(exception.description().find(u"secret"), stdx::ustring::npos);
        EXPECT_EQ(exception.description().find(u"hidden"), stdx::ustring::npos);
        EXPECT_NE(exception.description().find(exception.errorDescription()), stdx::ustring::npos);
        const auto object = exception.object();
        ASSERT_TRUE(object);
        try {
            object->rethrow();
        } catch (const core::FileException& again) {
            EXPECT_EQ(again.error(), exception.error());
            EXPECT_EQ(again.url(), from);
            EXPECT_EQ(again.secondURL(), exception.secondURL());
        }
    }
    try {
        core::rethrow_file_exception(u"x.cpp", 3, plain, to);
    } catch (const core::FileException& again) {
        EXPECT_EQ(again.error(), Error::Sharing);
        EXPECT_EQ(again.url(), to);
        EXPECT_EQ(again.extra(), u"more");
        EXPECT_EQ(again.description().find(u"host/a"), stdx::ustring::npos);
    }
}

} // namespace
