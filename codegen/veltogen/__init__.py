"""Reads the API descriptions (api/**/*.api) and writes the module's wrappers,
the stand-in assembly's delegate classes and the registration tables."""
