// Stands in front of the real header for every module above the platform
// and render layers, so that using it there fails to build.
#error "SDL and GL headers belong to src/platform and src/render only"
