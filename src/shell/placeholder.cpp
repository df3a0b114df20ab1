// Placeholder so the shell library has a translation unit.
