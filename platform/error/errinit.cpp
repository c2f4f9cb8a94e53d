// Installs the default error block: every error the error road shows goes
// through it to `_deferror`.
#include "error/errinit.h"

#include <algorithm>

#include "core/containers.h"
#include "core/error.h"
#include "error/deferror.h"

namespace rt {

namespace {

constexpr int block_arguments = 3;  // error object, level, no-console flag

Value* default_error_block(int argc, Value** argv)
{
    return _deferror(std::min(argc, block_arguments), argv);
}

}  // namespace

Value* errinit(int argc, Value** argv) { return _errinit(argc, argv); }

Value* _errinit(int, Value**)
{
    block_new(&error_block(), default_error_block, block_arguments);
    return &nil_value();
}

}  // namespace rt
