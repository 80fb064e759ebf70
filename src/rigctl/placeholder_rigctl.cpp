// Placeholder so the module has a source file.
namespace meridan {}
