// Placeholder translation unit for a folder that holds no sources yet.
namespace vt::detail { int emptyLibraryAnchor = 0; }
