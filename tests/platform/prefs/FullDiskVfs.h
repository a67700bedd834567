/// @file FullDiskVfs.h
/// A file system that runs out of space, for the store's tests: an SQLite
/// VFS that passes everything to the default one, except that writes growing
/// a file draw on a budget of free bytes and fail with SQLITE_FULL, just as
/// the default VFS reports a disk without space (ENOSPC), once it is spent.
/// Overwriting bytes a file already has needs no space and always succeeds,
/// as on a real disk.
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace engine::testing {

// Stands between SQLite and the VFS that was the default at construction, counting the bytes by
// which writes grow files. Open places the real file object right behind a File wrapper, and the
// table from Methods forwards file calls through R to that object, with Write alone consulting the
// budget. The real VFS and the budget are static because SQLite's callbacks are plain functions
// that get no instance, so only one instance may be alive at a time. Construct it before opening
// the connections it should affect, and destroy it after they are closed.
class FullDiskVfs {
public:
    /// Installs itself as the default VFS (with unlimited space) until destroyed.
    FullDiskVfs() {
        // Must come before the registration below, or the lookup would find this VFS and its calls
        // would forward to themselves.
        Real() = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the fields that are not replaced below, such as iVersion
        // and mxPathname.
        std::memcpy(&vfs_, Real(), sizeof vfs_);
        vfs_.zName = "tilecairn-full-disk";
        // SQLite allocates szOsFile bytes per open file, and both objects share that block: with a
        // 16-byte File and a real file of 120 bytes it reserves 136.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
        // The copied link belongs to the real VFS's place in SQLite's list; registration sets this
        // one's own.
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        // Every other call goes to the real VFS with the real VFS as its first argument.
        vfs_.xDelete = [](sqlite3_vfs*, const char* n, int s) {
            return Real()->xDelete(Real(), n, s);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) {
            return Real()->xAccess(Real(), n, f, o);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return Real()->xFullPathname(Real(), n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) { return Real()->xDlOpen(Real(), n); };
        vfs_.xDlError = [](sqlite3_vfs*, int n, char* m) { Real()->xDlError(Real(), n, m); };
        vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) {
            return Real()->xDlSym(Real(), h, s);
        };
        vfs_.xDlClose = [](sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); };
        vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return Real()->xRandomness(Real(), n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* m) {
            return Real()->xGetLastError(Real(), n, m);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
            return Real()->xCurrentTimeInt64(Real(), t);
        };
        // SQLite's core does not call these three, which exist for tests that replace system
        // calls, so null is enough.
        vfs_.xSetSystemCall = nullptr;
        vfs_.xGetSystemCall = nullptr;
        vfs_.xNextSystemCall = nullptr;
        // The budget is static and outlives an instance, so a limit left by an earlier one is
        // cleared here.
        FreeBytes() = -1;
        // The 1 makes this the default, so connections opened without naming a VFS come through
        // it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        // SQLite must let go of vfs_ before its memory goes away; registering the real VFS again
        // only makes it the default once more.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(Real(), 1);
    }
    // SQLite keeps the address of vfs_ while it is registered, so the object has to stay where it
    // is.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    /// Bytes files may still grow by; negative for no limit.
    void SetFreeBytes(long long bytes) { FreeBytes() = bytes; }
    // Zero is a real limit, unlike a negative number: a write that grows a file by even one byte
    // fails.
    void Fill() { FreeBytes() = 0; }
    void MakeRoom() { FreeBytes() = -1; }

private:
    // base has to stay the first member, because SQLite hands back a sqlite3_file pointer that R
    // casts to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static long long& FreeBytes() {
        static long long bytes = -1;
        return bytes;
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_int64 size = 0;
        // A size that cannot be read counts as 0, so the write is charged for everything up to its
        // end.
        if (R(f)->pMethods->xFileSize(R(f), &size) != SQLITE_OK) size = 0;
        // Writing 4096 bytes at offset 4096 of a 4096-byte file gives 8192 - 4096 = 4096. With
        // 5000 bytes free that leaves 904, and the next such page is refused. Zero or less means
        // the write ends inside the file.
        const sqlite3_int64 growth = offset + amount - size;
        if (growth > 0 && FreeBytes() >= 0) {
            // Refused before anything is written or deducted, so a smaller write can still fit
            // afterwards.
            if (growth > FreeBytes()) return SQLITE_FULL;
            FreeBytes() -= growth;
        }
        return R(f)->pMethods->xWrite(R(f), data, amount, offset);
    }

    static const sqlite3_io_methods* Methods() {
        // The entries are matched by position, so their order must follow the members of
        // sqlite3_io_methods. The leading 3 is iVersion, which tells SQLite that the shared memory
        // calls and xFetch and xUnfetch are present.
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
            [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
                return R(f)->pMethods->xRead(R(f), d, n, o);
            },
            &Write,
            [](sqlite3_file* f, sqlite3_int64 size) {
                return R(f)->pMethods->xTruncate(R(f), size);
            },
            [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return R(f)->pMethods->xFileSize(R(f), size);
            },
            [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
            [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
            [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return R(f)->pMethods->xFileControl(R(f), op, arg);
            },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                // Shared memory is mapped without passing through Write, so its growth takes
                // nothing from the budget.
                return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
            },
            [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
            [](sqlite3_file* f, int deleteFlag) {
                return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
            },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
                return R(f)->pMethods->xFetch(R(f), o, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return R(f)->pMethods->xUnfetch(R(f), o, p);
            },
        };
        return &methods;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // The first byte after the wrapper, inside the extra room that szOsFile asked for.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Cleared first so that a real open that fails early leaves null here instead of whatever
        // the memory held.
        file->real->pMethods = nullptr;
        const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper
        // shows methods exactly when the real file has some.
        file->base.pMethods = file->real->pMethods ? Methods() : nullptr;
        return rc;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace engine::testing
