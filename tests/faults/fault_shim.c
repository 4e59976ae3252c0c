/* Preloaded into a child process to make one file call fail, or to kill the process at it.
 * Only calls on paths under TEVRIN_FAULT_DIR count, and only once armed (TEVRIN_FAULT_ARMED
 * at start, or tevrin_fault_arm() from the process).
 *   TEVRIN_FAULT_CALL   open|write|fsync|rename|close|link|unlink, or any
 *   TEVRIN_FAULT_NTH    the counted call that fails (1 = the first); 0 only counts
 *   TEVRIN_FAULT_ERRNO  the error it fails with
 *   TEVRIN_FAULT_KILL   before|after: SIGKILL at that call instead of failing it
 *   TEVRIN_FAULT_REPORT a file that gets "hit" once the call is met
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* CALLS stays last: it is the number of calls and sizes the arrays. The order must match
   callNames, as setUp() turns a position there into a value of this enum. */
enum Call { OPEN, WRITE, FSYNC, RENAME, CLOSE, LINK, UNLINK, CALLS };
static const char* const callNames[CALLS] = {"open", "write", "fsync", "rename", "close", "link", "unlink"};

/* What decide() tells a wrapper to do. Killing before the call has no value of its own, because
   decide() then does not return. */
enum { PASS, FAIL, KILL_AFTER };

static char faultDir[4096];
static size_t faultDirLength;
static int armed;
/* -2 equals neither a Call nor the "any" value, so with a missing or unknown call name calls are
   counted but none is hit. */
static int wanted = -2; /* -1: any call */
static long nth;
static int failWith = EIO;
static int killMode; /* 0 none, 1 before, 2 after */
static char reportPath[4096];
/* One counter per kind of call, and below it one over all kinds, which is used for "any". Neither
   is reset, so the chosen number is met once at most. */
static long counts[CALLS];
static long total;

/* Descriptors from this number up are never marked, so their writes, syncs and closes pass
   uncounted. */
#define MAX_TRACKED 65536
static unsigned char tracked[MAX_TRACKED]; /* descriptors opened under the folder for writing, or folders */

/* Must stay an exported symbol under this name: the process finds it with dlsym. Calls made before
   it are not counted, so the first call after arming is number 1. */
void tevrin_fault_arm(void)
{
    armed = 1;
}

/* Runs when the library is loaded, before main(). Without a folder it returns early, under() then
   matches nothing, and arming later has no effect. */
__attribute__((constructor)) static void setUp(void)
{
    const char* value = getenv("TEVRIN_FAULT_DIR");
    if (!value || !*value)
        return;
    snprintf(faultDir, sizeof faultDir, "%s", value);
    faultDirLength = strlen(faultDir);
    if ((value = getenv("TEVRIN_FAULT_CALL"))) {
        if (strcmp(value, "any") == 0)
            wanted = -1;
        for (int i = 0; i < CALLS; ++i)
            if (strcmp(value, callNames[i]) == 0)
                wanted = i;
    }
    if ((value = getenv("TEVRIN_FAULT_NTH")))
        nth = atol(value);
    /* Expects the number, not the symbol: 28 for ENOSPC on Linux. */
    if ((value = getenv("TEVRIN_FAULT_ERRNO")))
        failWith = atoi(value);
    if ((value = getenv("TEVRIN_FAULT_KILL")))
        killMode = strcmp(value, "before") == 0 ? 1 : strcmp(value, "after") == 0 ? 2 : 0;
    if ((value = getenv("TEVRIN_FAULT_REPORT")))
        snprintf(reportPath, sizeof reportPath, "%s", value);
    /* The presence of the variable counts, not its value. */
    armed = getenv("TEVRIN_FAULT_ARMED") != NULL;
}

/* Compares the path as it is spelled, so a path relative to a directory descriptor is not
   resolved. The character after the prefix must end the name: with the folder /tmp/a, /tmp/a/x and
   /tmp/a match, /tmp/ab does not. The folder has to be given without a trailing slash, or the
   files in it would not match. */
static int under(const char* path)
{
    return faultDirLength && strncmp(path, faultDir, faultDirLength) == 0
           && (path[faultDirLength] == '/' || path[faultDirLength] == '\0');
}

/* The range is tested first, as the descriptor may be -1 or lie beyond the array. */
static int isTracked(int fd)
{
    return fd >= 0 && fd < MAX_TRACKED && tracked[fd];
}

/* The file is closed before decide() goes on, so the report is complete even if the process is
   killed next. */
static void report(void)
{
    if (!*reportPath)
        return;
    FILE* file = fopen(reportPath, "w");
    if (file) {
        fputs("hit\n", file);
        fclose(file);
    }
}

/* Counts one call and says what to do with it. */
static int decide(enum Call call)
{
    /* Leaves before the counters, so calls made while unarmed do not shift the numbering. */
    if (!armed)
        return PASS;
    ++counts[call];
    ++total;
    /* With "write" and 2, an open gives 0 here, the first write 1 and the second write 2, which is
       the hit. With "any" and 2, an open followed by a write hits at that write. */
    const long number = wanted == -1 ? total : wanted == (int)call ? counts[call] : 0;
    /* Zero marks a call of another kind. Without this test an nth of 0, which only counts, would
       match it. */
    if (number == 0 || number != nth)
        return PASS;
    report();
    /* SIGKILL cannot be caught, so no handler, destructor or buffer flush runs, much as in a
       sudden end of the process. */
    if (killMode == 1)
        kill(getpid(), SIGKILL);
    return killMode == 2 ? KILL_AFTER : FAIL;
}

/* Called once the real function has returned: its effect on the files is done, but the caller
   never learns of it. */
static void killIfAsked(int action)
{
    if (action == KILL_AFTER)
        kill(getpid(), SIGKILL);
}

/* Declares a static pointer named real and looks it up on first use. RTLD_NEXT skips this library;
   an ordinary lookup could find the wrapper itself and recurse without end. It expands to several
   statements, so it belongs at the start of a function body. */
#define REAL(name, ret, args)                                                                                             \
    static ret(*real) args = NULL;                                                                                        \
    if (!real)                                                                                                            \
    real = (ret(*) args)dlsym(RTLD_NEXT, name)


/* Decides whether later writes, syncs and closes on this descriptor count. A folder opened
   read-only with O_DIRECTORY is marked too, so that syncing it can fail. The mark is set or
   cleared on each open seen here, because the system reuses descriptor numbers. */
static int afterOpen(const char* path, int flags, int fd)
{
    const int writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECTORY);
    if (fd >= 0 && fd < MAX_TRACKED)
        tracked[fd] = under(path) && writing;
    return fd;
}

/* Opens for reading count as well, although their descriptors are not marked afterwards. */
static int countedOpen(const char* path)
{
    return under(path) ? decide(OPEN) : PASS;
}

/* The mode argument is passed only when a file may be created, and reading it otherwise is
   undefined. __O_TMPFILE is tested because O_TMPFILE also contains the O_DIRECTORY bit, which
   would match plain folder opens. On FAIL the real function is not called, so no file is created
   or truncated. */
#define DEFINE_OPEN(name)                                                                                                 \
    int name(const char* path, int flags, ...)                                                                            \
    {                                                                                                                     \
        REAL(#name, int, (const char*, int, ...));                                                                        \
        mode_t mode = 0;                                                                                                  \
        if (flags & (O_CREAT | __O_TMPFILE)) {                                                                            \
            va_list args;                                                                                                 \
            va_start(args, flags);                                                                                        \
            mode = va_arg(args, mode_t);                                                                                  \
            va_end(args);                                                                                                 \
        }                                                                                                                 \
        const int action = countedOpen(path);                                                                             \
        if (action == FAIL) {                                                                                             \
            errno = failWith;                                                                                             \
            return -1;                                                                                                    \
        }                                                                                                                 \
        const int fd = afterOpen(path, flags, real(path, flags, mode));                                                   \
        killIfAsked(action);                                                                                              \
        return fd;                                                                                                        \
    }

/* Code built for large files calls the name with 64, so both are wrapped; they share one counter. */
DEFINE_OPEN(open)
DEFINE_OPEN(open64)

#define DEFINE_OPENAT(name)                                                                                               \
    int name(int dirfd, const char* path, int flags, ...)                                                                 \
    {                                                                                                                     \
        REAL(#name, int, (int, const char*, int, ...));                                                                   \
        mode_t mode = 0;                                                                                                  \
        if (flags & (O_CREAT | __O_TMPFILE)) {                                                                            \
            va_list args;                                                                                                 \
            va_start(args, flags);                                                                                        \
            mode = va_arg(args, mode_t);                                                                                  \
            va_end(args);                                                                                                 \
        }                                                                                                                 \
        const int action = countedOpen(path);                                                                             \
        if (action == FAIL) {                                                                                             \
            errno = failWith;                                                                                             \
            return -1;                                                                                                    \
        }                                                                                                                 \
        const int fd = afterOpen(path, flags, real(dirfd, path, flags, mode));                                            \
        killIfAsked(action);                                                                                              \
        return fd;                                                                                                        \
    }

DEFINE_OPENAT(openat)
DEFINE_OPENAT(openat64)

ssize_t write(int fd, const void* data, size_t size)
{
    REAL("write", ssize_t, (int, const void*, size_t));
    /* Descriptors without a mark, such as standard output, go straight through. */
    const int action = isTracked(fd) ? decide(WRITE) : PASS;
    if (action == FAIL) {
        errno = failWith;
        return -1;
    }
    const ssize_t written = real(fd, data, size);
    killIfAsked(action);
    return written;
}

static int syncCall(const char* name, int fd)
{
    static int (*realFsync)(int) = NULL;
    static int (*realFdatasync)(int) = NULL;
    /* Both pointers are looked up together, so testing one is enough. */
    if (!realFsync) {
        realFsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
        realFdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    }
    /* fsync and fdatasync count as the same call, so a test need not know which of them the
       program uses. */
    const int action = isTracked(fd) ? decide(FSYNC) : PASS;
    if (action == FAIL) {
        errno = failWith;
        return -1;
    }
    const int result = strcmp(name, "fsync") == 0 ? realFsync(fd) : realFdatasync(fd);
    killIfAsked(action);
    return result;
}

int fsync(int fd)
{
    return syncCall("fsync", fd);
}

int fdatasync(int fd)
{
    return syncCall("fdatasync", fd);
}

int close(int fd)
{
    REAL("close", int, (int));
    const int action = isTracked(fd) ? decide(CLOSE) : PASS;
    /* Cleared after decide() has used the mark and before the number is released. Once the real
       close has run, another thread may be given the same number, and clearing then would wipe the
       mark of its file. */
    if (fd >= 0 && fd < MAX_TRACKED)
        tracked[fd] = 0;
    const int result = real(fd);
    killIfAsked(action);
    if (action == FAIL) {
        errno = failWith; /* the descriptor is gone all the same, as with a real failed close */
        return -1;
    }
    return result;
}

/* Needs REAL before it, as the expression uses the real pointer. The expression is evaluated only
   after the decision, so a failing call leaves the files untouched. The macro ends in a return, so
   nothing can follow it. */
#define PATH_CALL(call, path, expression)                                                                                 \
    const int action = under(path) ? decide(call) : PASS;                                                                 \
    if (action == FAIL) {                                                                                                 \
        errno = failWith;                                                                                                 \
        return -1;                                                                                                        \
    }                                                                                                                     \
    const int result = (expression);                                                                                      \
    killIfAsked(action);                                                                                                  \
    return result

/* Here and in the two variants below the target path decides: a file moved into the folder counts,
   one moved out of it does not. */
int rename(const char* from, const char* to)
{
    REAL("rename", int, (const char*, const char*));
    PATH_CALL(RENAME, to, real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    REAL("renameat", int, (int, const char*, int, const char*));
    PATH_CALL(RENAME, to, real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    REAL("renameat2", int, (int, const char*, int, const char*, unsigned));
    PATH_CALL(RENAME, to, real(fromDir, from, toDir, to, flags));
}

/* The new name decides, not the existing file. */
int link(const char* existing, const char* name)
{
    REAL("link", int, (const char*, const char*));
    PATH_CALL(LINK, name, real(existing, name));
}

int linkat(int fromDir, const char* existing, int toDir, const char* name, int flags)
{
    REAL("linkat", int, (int, const char*, int, const char*, int));
    PATH_CALL(LINK, name, real(fromDir, existing, toDir, name, flags));
}

int unlink(const char* path)
{
    REAL("unlink", int, (const char*));
    PATH_CALL(UNLINK, path, real(path));
}

/* Removing a folder through AT_REMOVEDIR also comes this way and counts as unlink. */
int unlinkat(int dir, const char* path, int flags)
{
    REAL("unlinkat", int, (int, const char*, int));
    PATH_CALL(UNLINK, path, real(dir, path, flags));
}
