# The sources of the results libraries, named once: each library builds from
# its list, and the fuzz build compiles the same files under its sanitizers.
set(results_conditions_sources
  condition_flags.cpp conditions_sampler.cpp energy_counters.cpp kernel_files.cpp run_sample.cpp run_trace.cpp
  start_conditions.cpp)
set(results_record_sources
  machine.cpp machine_id.cpp record.cpp record_append.cpp record_read.cpp results_location.cpp visible_text.cpp)
set(results_chart_sources chart.cpp chart_png.cpp chart_svg.cpp)
set(results_history_sources
  comparison.cpp csv_table.cpp energy_text.cpp figure_interval.cpp history.cpp history_plot.cpp history_table.cpp
  html_page.cpp machine_ratios.cpp machines_table.cpp per_core_table.cpp prometheus_metrics.cpp record_text.cpp
  run_causes.cpp table.cpp trace_chart.cpp)
foreach(layer conditions record chart history)
  list(TRANSFORM results_${layer}_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/${layer}/)
endforeach()
