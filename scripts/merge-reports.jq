# Merges the JSON reports of several runs (the shards of one check, say) into
# one report of the same layout:  jq -s -f merge-reports.jq tidy-*.json
{
  tool: .[0].tool,
  tidy: .[0].tidy,
  mode: .[0].mode,
  warningsAsErrors: .[0].warningsAsErrors,
  exitStatus: (map(.exitStatus) | max),
  seconds: (map(.seconds) | add),
  summary: (reduce (.[].summary) as $s ({}; . as $t | $s | with_entries(.value += ($t[.key] // 0)))),
  files: (map(.files[]) | sort_by(.relativePath))
}
