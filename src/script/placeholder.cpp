// Placeholder so the script library has a translation unit until its first module lands.
