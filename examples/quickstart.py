"""A first look at zorvex.velto."""
import zorvex.velto as velto

print("zorvex.velto", velto.VERSION.view)
print("compatible back to", velto._BACKWARD_COMPATIBILITY_THRESHOLD.view)
