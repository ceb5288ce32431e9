"""The resident size of this process, for the memory benchmarks."""
import resource
import sys


def resident_mib():
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss  # the peak, where there is no /proc
    return peak / (1024 * 1024 if sys.platform == "darwin" else 1024)
