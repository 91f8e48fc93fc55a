#pragma once

// Processors this process may run on (its affinity mask), at least 1.
int processors_available();
