"""The zorvex package of the stand-in platform.

Points the runtime and assembly folder variables at the stand-in folders
bundled beside this file, unless the user has set them.
"""
import os as _os

_here = _os.path.dirname(_os.path.abspath(__file__))
_os.environ.setdefault("NETCORE_WRAPPER_NETCORE_DIR_zorvex", _os.path.join(_here, "runtime"))
_os.environ.setdefault("NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex", _os.path.join(_here, "assemblies"))
