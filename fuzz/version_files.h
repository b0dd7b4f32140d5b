#pragma once
// The object file version the record fuzz targets read by: two small
// external files, "/ext/v14" and "/ext/v4"; reading a reference to one makes
// its version the one the records after it read by.

#include <cstddef>
#include <vector>

#include "core/file/stream.h"
#include "core/loading/class_registry.h"
#include "testkit/m4b_writer.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace vt::fuzz {

// "v14.bin" and "v4.bin", for a folder mounted at "/ext".
inline void AddVersionFiles(testkit::M4BFolder& root)
{
    const std::vector<std::byte> empty = testkit::UserArrayRecord("", 1, 0, {});
    root.AddFile("v14.bin", testkit::ExternalObjectFile(14, "ares::UserArray", empty));
    root.AddFile("v4.bin", testkit::ExternalObjectFile(4, "ares::UserArray", empty));
}

// An archive of the version files alone.
inline std::vector<std::byte> VersionArchive()
{
    testkit::M4BFolder root;
    AddVersionFiles(root);
    return testkit::WriteFolderTableArchive(root);
}

// From here on `registry` reads by version 14 (newest) or 4.
inline void SetVersion(TVClassRegistry& registry, bool newest)
{
    TVStreamWriter reference;
    testkit::WriteExternalObject(reference, newest ? "/ext/v14" : "/ext/v4");
    TVStream stream = reference.ToStream("version");
    registry.ReadObjectReference(stream);
}

}  // namespace vt::fuzz
