#pragma once
#include <string>

#include "results/history/history.h"

// The history in the Prometheus text format (0.0.4), as node_exporter's
// textfile collector reads it: for each machine, program and setting, the
// latest complete run's figure in base units (quorvist_memory_copy_bytes_per_second,
// quorvist_factorizations_per_second, quorvist_pi_digits_per_second) and its
// time (quorvist_run_timestamp_seconds). No sample has a timestamp of its
// own, which the collector refuses; no label is called instance or job,
// which the server sets.
std::string prometheus_metrics(const History& history);
