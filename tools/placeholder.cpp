// Replaced by the gazetteer tool's own sources.
