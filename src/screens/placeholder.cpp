// Placeholder so the screens library has a translation unit until its first module lands.
